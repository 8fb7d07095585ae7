/*
 * Steps a cursor, offset_, through the archive one block at a time. The constructor consumes the
 * marker and the archive header; Next then has ReadBlock check the block at the cursor, lets
 * ReadFileHeader decode it if it is a file header, and moves past header and data. offset_ never
 * exceeds size_, which the unsigned subtractions rely on. The end of the walk clears isArchive_,
 * so IsArchive has to be asked before the entries are exhausted.
 */
#include "engine/files/RarBlockReader.h"

#include <zlib.h>

#include <cstring>

namespace {

const size_t kBaseHeaderSize = 7;
const size_t kFileHeaderSize = 32;
const uint16_t kSplitBefore = 0x01;
const uint16_t kSplitAfter = 0x02;
const uint16_t kEncrypted = 0x04;
const uint16_t kFolderBits = 0xE0;
const uint16_t kLargeSizes = 0x100;
const uint32_t kFolderAttribute = 0x10;
const uint8_t kUnixHost = 3;

uint16_t ReadU16(const unsigned char* at) { return uint16_t(at[0] | at[1] << 8); }

// Widening before the shift matters for the top byte: 0x80 << 24 does not fit a signed int.
uint32_t ReadU32(const unsigned char* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The header CRC: the low 16 bits of the CRC-32 of the header after its CRC field.
uint16_t HeaderCrc(const unsigned char* header, size_t size) {
  // Callers pass at least 7 as `size`, so taking off the CRC field cannot wrap.
  return static_cast<uint16_t>(crc32(0, header + 2, static_cast<uInt>(size - 2)) & 0xFFFF);
}

const size_t kArchiveHeaderSize = 13;

}  // namespace

const unsigned char RarBlockReader::kMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};

bool RarEntryHeader::IsFolder() const {
  // All three bits must be set; 0xC0, for example, is not a folder by this test.
  if ((flags & kFolderBits) == kFolderBits) return true;
  // Unix attributes are mode bits, where 0x10 is group write permission, so they say nothing about
  // folders here.
  return hostSystem != kUnixHost && (attributes & kFolderAttribute) != 0;
}

bool RarEntryHeader::IsUnreadable() const { return (flags & (kSplitBefore | kSplitAfter | kEncrypted)) != 0; }

RarBlockReader::RarBlockReader(const unsigned char* data, size_t size) : data_(data), size_(size) {
  if (!data_ || size_ < sizeof kMarker || memcmp(data_, kMarker, sizeof kMarker) != 0) return;
  offset_ = sizeof kMarker;
  Block block;
  if (!ReadBlock(&block) || block.type != kArchiveHeader) return;
  offset_ += block.headerSize + block.dataSize;
  isArchive_ = true;
}

// The block at the current offset, when its header is whole, its CRC right
// and the block fits in the archive.
// File and archive headers must match their CRC; an archive header that
// carries an old-style comment covers only its fixed part. Other blocks are
// skipped by their size: the next header's CRC catches a walk gone astray.
bool RarBlockReader::HasSoundCrc(const unsigned char* header, const Block& block) {
  uint16_t stored = ReadU16(header);
  if (block.type == kFileHeader) return HeaderCrc(header, block.headerSize) == stored;
  if (block.type != kArchiveHeader) return true;
  if (HeaderCrc(header, block.headerSize) == stored) return true;
  return block.headerSize > kArchiveHeaderSize && HeaderCrc(header, kArchiveHeaderSize) == stored;
}

bool RarBlockReader::ReadBlock(Block* block) const {
  if (size_ - offset_ < kBaseHeaderSize) return false;
  const unsigned char* header = data_ + offset_;
  block->type = header[2];
  block->flags = ReadU16(header + 3);
  block->headerSize = ReadU16(header + 5);
  block->dataSize = 0;
  // A long block carries a 4-byte data size after the base header and so needs at least 11 bytes.
  size_t minimum = kBaseHeaderSize + ((block->flags & kLongBlock) ? 4 : 0);
  if (block->headerSize < minimum || block->headerSize > size_ - offset_) return false;
  // Must follow the size test above, since the checksum reads headerSize bytes.
  if (!HasSoundCrc(header, *block)) return false;
  if (block->flags & kLongBlock) block->dataSize = ReadU32(header + kBaseHeaderSize);
  if (block->type == kFileHeader && block->headerSize >= kFileHeaderSize + 8 &&
      (block->flags & kLargeSizes)) {
    // The high half of the packed size sits right after the fixed fields: a 1 there adds 4 GiB.
    block->dataSize |= uint64_t(ReadU32(header + kFileHeaderSize)) << 32;
  }
  // Compared by subtraction, as adding a huge claimed size to the offset could overflow.
  return block->dataSize <= size_ - offset_ - block->headerSize;
}

bool RarBlockReader::ReadFileHeader(const Block& block, RarEntryHeader* entry) const {
  const unsigned char* header = data_ + offset_;
  if (!(block.flags & kLongBlock) || block.headerSize < kFileHeaderSize) return false;
  size_t nameStart = kFileHeaderSize + ((block.flags & kLargeSizes) ? 8 : 0);
  size_t nameSize = ReadU16(header + 26);
  // The first test protects the subtraction in the second: with large sizes the name starts at 40,
  // while the header may be as short as 32.
  if (nameStart > block.headerSize || nameSize > block.headerSize - nameStart) return false;
  const char* name = reinterpret_cast<const char*>(header + nameStart);
  // The name ends at its first zero byte even when the field is longer.
  entry->name.assign(name, strnlen(name, nameSize));
  entry->flags = block.flags;
  entry->packedSize = ReadU32(header + 7);
  entry->unpackedSize = ReadU32(header + 11);
  entry->hostSystem = header[15];
  entry->crc = ReadU32(header + 16);
  entry->fileTime = ReadU32(header + 20);
  entry->unpackVersion = header[24];
  entry->method = header[25];
  entry->attributes = ReadU32(header + 28);
  entry->headerOffset = offset_;
  entry->headerSize = block.headerSize;
  entry->dataOffset = offset_ + block.headerSize;
  return true;
}

bool RarBlockReader::Next(RarEntryHeader* entry) {
  while (isArchive_) {
    Block block;
    if (!ReadBlock(&block) || block.type == kEndOfArchive) break;
    bool isFile = block.type == kFileHeader;
    if (isFile && !ReadFileHeader(block, entry)) break;
    // The cursor moves only after ReadFileHeader, which decodes at offset_ and records it in the
    // entry.
    offset_ += block.headerSize + block.dataSize;
    if (isFile) return true;
  }
  // Makes the end final: later calls return false without reading the block again.
  isArchive_ = false;
  return false;
}
