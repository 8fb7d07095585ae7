// An archive file checked where it lies, entry by entry, as MediaArchive
// would extract each entry: the headers are read through a mapping (only
// their pages are touched), a stored entry's bytes through one small buffer
// for their CRC-32, and only an entry packed otherwise is unpacked in memory.
// A large archive so costs about one read of it and no memory of its size.
#pragma once

#include <cstdint>
#include <string>

struct RarEntryHeader;

class ArchiveFileCheck {
 public:
  explicit ArchiveFileCheck(const std::string& path);
  ~ArchiveFileCheck();
  ArchiveFileCheck(const ArchiveFileCheck&) = delete;
  ArchiveFileCheck& operator=(const ArchiveFileCheck&) = delete;

  // False when the file could not be opened or is no file.
  bool IsReadable() const { return fd_ >= 0; }
  uint64_t Size() const { return size_; }
  // The entries, folders included, as MediaArchive::ListEntries counts them.
  int EntryCount() const;
  // The first entry without the folder attribute whose bytes would not
  // extract; false when there is none.
  bool FindDamagedEntry(std::string* name) const;
  // True when MediaArchive::ExtractEntry would find `name` and extract it.
  bool Extracts(const char* name) const;

 private:
  bool IsSound(const RarEntryHeader& entry) const;
  bool StoredBytesMatch(const RarEntryHeader& entry) const;

  int fd_ = -1;
  uint64_t size_ = 0;
  const unsigned char* mapped_ = nullptr;
};
