// Builds an old-format RAR archive in memory: stored entries (unpack version
// 2.0), folders as entries of their own, header CRC-16 and data CRC-32 set,
// an end-of-archive block last. Names are stored as given (back slashes).
// The blocks are also given one by one, for writers that stream an archive
// to a file: Start, then each entry's header followed by its bytes, then End.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class RarArchiveWriter {
 public:
  RarArchiveWriter();

  void AddFolder(const std::string& name, uint32_t dosTime);
  // False (nothing added) when the bytes or the name do not fit the format.
  bool AddFile(const std::string& name, const std::string& bytes, uint32_t dosTime);
  // The whole archive, end block included.
  std::string Bytes() const;

  // The marker and the archive header.
  static std::string Start();
  static std::string FolderHeader(const std::string& name, uint32_t dosTime);
  // The header of a stored file of `size` bytes with CRC-32 `crc`.
  static std::string FileHeader(const std::string& name, uint32_t size, uint32_t crc, uint32_t dosTime);
  static std::string End();
  // The size of a file entry's header, known before its bytes are.
  static size_t FileHeaderSize(const std::string& name);
  // False when the name cannot stand in an entry header.
  static bool FitsName(const std::string& name);

  static constexpr uint8_t kUnpackVersion = 20;
  static constexpr uint8_t kWin32Host = 2;
  static constexpr uint32_t kFolderAttribute = 0x10;
  static constexpr uint32_t kFileAttribute = 0x20;

 private:
  static std::string EntryHeader(const std::string& name, uint32_t size, uint32_t crc, uint16_t flags,
                                 uint32_t attributes, uint32_t dosTime);

  std::string bytes_;
};
