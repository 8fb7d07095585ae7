/*
 * Serialises archive blocks as little-endian bytes. SimpleBlock and EntryHeader lay out a header
 * from its type byte onwards, and SealHeader puts the checksum in front. An object starts with the
 * marker and archive header in bytes_, and its Add methods append to that. Writers that stream
 * call the static functions instead and must keep the same order themselves.
 */
#include "engine/files/RarArchiveWriter.h"

#include <zlib.h>

#include <limits>

#include "engine/files/RarBlockReader.h"

namespace {

const uint16_t kFolderFlags = 0xE0;
const uint8_t kStoredMethod = 0x30;
// The fixed fields before the name, the 2 CRC bytes included; EntryHeader must append exactly 30
// more bytes ahead of the name.
const size_t kFileHeaderSize = 32;

void AppendU16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void AppendU32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// A block header: CRC placeholder, then `body` (type onwards), CRC filled in.
std::string SealHeader(const std::string& body) {
  // The two CRC bytes stay outside the checksum, which runs over `body` alone. A CRC-32 of
  // 0x12345678 is stored as 0x78, 0x56.
  std::string header(2, '\0');
  header += body;
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  header[0] = static_cast<char>(crc & 0xFF);
  header[1] = static_cast<char>((crc >> 8) & 0xFF);
  return header;
}

std::string SimpleBlock(uint8_t type, uint16_t flags, size_t extra) {
  std::string body(1, static_cast<char>(type));
  AppendU16(body, flags);
  // The 7 counts CRC (2), type (1), flags (2) and this size field (2); the archive header with 6
  // extra bytes comes to 13.
  AppendU16(body, static_cast<uint16_t>(7 + extra));
  body.append(extra, '\0');
  return SealHeader(body);
}

uint32_t Crc32(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace

RarArchiveWriter::RarArchiveWriter() : bytes_(Start()) {}

void RarArchiveWriter::AddFolder(const std::string& name, uint32_t dosTime) {
  bytes_ += FolderHeader(name, dosTime);
}

bool RarArchiveWriter::AddFile(const std::string& name, const std::string& bytes, uint32_t dosTime) {
  // Both limits are tested before anything is appended, so a refusal leaves the archive as it was,
  // and the narrowing casts below lose nothing.
  if (bytes.size() > std::numeric_limits<uint32_t>::max() || !FitsName(name)) return false;
  bytes_ += FileHeader(name, static_cast<uint32_t>(bytes.size()), Crc32(bytes), dosTime);
  bytes_ += bytes;
  return true;
}

// The end block goes on the returned copy and not into bytes_, so entries can still be added after
// a call.
std::string RarArchiveWriter::Bytes() const { return bytes_ + End(); }

std::string RarArchiveWriter::Start() {
  // The length is passed explicitly because the marker ends in a zero byte, which a plain C string
  // conversion would drop.
  return std::string(reinterpret_cast<const char*>(RarBlockReader::kMarker), sizeof RarBlockReader::kMarker) +
         SimpleBlock(RarBlockReader::kArchiveHeader, 0, 6);
}

std::string RarArchiveWriter::FolderHeader(const std::string& name, uint32_t dosTime) {
  return EntryHeader(name, 0, 0, RarBlockReader::kLongBlock | kFolderFlags, kFolderAttribute, dosTime);
}

std::string RarArchiveWriter::FileHeader(const std::string& name, uint32_t size, uint32_t crc,
                                         uint32_t dosTime) {
  return EntryHeader(name, size, crc, RarBlockReader::kLongBlock, kFileAttribute, dosTime);
}

std::string RarArchiveWriter::End() { return SimpleBlock(RarBlockReader::kEndOfArchive, 0x4000, 0); }

size_t RarArchiveWriter::FileHeaderSize(const std::string& name) { return kFileHeaderSize + name.size(); }

bool RarArchiveWriter::FitsName(const std::string& name) {
  // The header size field has 16 bits and counts the name too, which leaves 65535 - 32 = 65503
  // bytes for it.
  return !name.empty() && name.size() <= 0xFFFF - kFileHeaderSize;
}

std::string RarArchiveWriter::EntryHeader(const std::string& name, uint32_t size, uint32_t crc,
                                          uint16_t flags, uint32_t attributes, uint32_t dosTime) {
  std::string body(1, static_cast<char>(RarBlockReader::kFileHeader));
  AppendU16(body, flags);
  AppendU16(body, static_cast<uint16_t>(FileHeaderSize(name)));
  // Packed and unpacked size are equal for stored data; RarEntryUnpacker refuses a stored entry
  // where they differ.
  AppendU32(body, size);
  AppendU32(body, size);
  body += static_cast<char>(kWin32Host);
  AppendU32(body, crc);
  AppendU32(body, dosTime);
  body += static_cast<char>(kUnpackVersion);
  body += static_cast<char>(kStoredMethod);
  AppendU16(body, static_cast<uint16_t>(name.size()));
  AppendU32(body, attributes);
  body += name;
  return SealHeader(body);
}
