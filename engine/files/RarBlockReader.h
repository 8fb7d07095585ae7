// Walks the blocks of an old-format RAR archive (versions 1.5 to 4.x) held in
// memory: marker, archive header, then file headers with their data. Archive
// and file headers are checked against their CRC and every block's sizes
// against the bytes at hand; the walk ends at the first block that is
// damaged or does not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct RarEntryHeader {
  std::string name;
  uint16_t flags = 0;
  uint32_t packedSize = 0;
  uint32_t unpackedSize = 0;
  uint8_t hostSystem = 0;
  uint32_t crc = 0;
  uint32_t fileTime = 0;
  uint8_t unpackVersion = 0;
  uint8_t method = 0;
  uint32_t attributes = 0;
  // Where the header and the packed data lie in the archive.
  size_t headerOffset = 0;
  size_t headerSize = 0;
  size_t dataOffset = 0;

  bool IsFolder() const;
  // Split over volumes or encrypted: its data cannot be read from this archive.
  bool IsUnreadable() const;
};

class RarBlockReader {
 public:
  RarBlockReader(const unsigned char* data, size_t size);

  // True when the bytes start with the marker and a sound archive header.
  bool IsArchive() const { return isArchive_; }
  // The next file header in archive order; false at the end of the archive
  // or at the first damaged or truncated block.
  bool Next(RarEntryHeader* entry);

  static const unsigned char kMarker[7];
  static constexpr uint8_t kArchiveHeader = 0x73;
  static constexpr uint8_t kFileHeader = 0x74;
  static constexpr uint8_t kEndOfArchive = 0x7B;
  static constexpr uint16_t kLongBlock = 0x8000;

 private:
  struct Block {
    uint8_t type;
    uint16_t flags;
    size_t headerSize;
    uint64_t dataSize;
  };
  static bool HasSoundCrc(const unsigned char* header, const Block& block);
  bool ReadBlock(Block* block) const;
  bool ReadFileHeader(const Block& block, RarEntryHeader* entry) const;

  const unsigned char* data_;
  size_t size_;
  size_t offset_ = 0;
  bool isArchive_ = false;
};
