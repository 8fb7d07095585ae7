// Builds an old-format RAR archive in memory: stored entries (unpack version
// 2.0), folders as entries of their own, header CRC-16 and data CRC-32 set,
// an end-of-archive block last. Names are stored as given (back slashes).
#pragma once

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

  static constexpr uint8_t kUnpackVersion = 20;
  static constexpr uint8_t kWin32Host = 2;
  static constexpr uint32_t kFolderAttribute = 0x10;
  static constexpr uint32_t kFileAttribute = 0x20;

 private:
  void AddEntry(const std::string& name, const std::string& bytes, uint16_t flags, uint32_t attributes,
                uint32_t dosTime);

  std::string bytes_;
};
