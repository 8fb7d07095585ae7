/*
 * Opens an archive file read-only, counts its entries and tells whether their contents are intact.
 * The constructor maps the whole file, and each query walks the entry headers in that mapping with
 * a fresh RarBlockReader. IsSound then judges a single entry: stored data is read through the
 * descriptor in pieces and checked by CRC, other methods are unpacked in full. Mapping and
 * descriptor are therefore both held until destruction.
 */
#include "engine/files/ArchiveFileCheck.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "engine/files/MediaArchive.h"
#include "engine/files/RarArchiveWriter.h"
#include "engine/files/RarBlockReader.h"
#include "engine/files/RarEntryUnpacker.h"

namespace {

// Small enough to stay in the caches, large enough that an entry takes few reads.
const size_t kBufferSize = 128 * 1024;

}  // namespace

ArchiveFileCheck::ArchiveFileCheck(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) close(fd);
    return;
  }
  size_ = static_cast<uint64_t>(info.st_size);
  // mmap refuses a length of 0, so an empty file skips it and ends up with an open descriptor, a
  // null mapping and size 0.
  void* mapped = size_ > 0 ? mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
  if (mapped == MAP_FAILED) {
    close(fd);
    size_ = 0;
    return;
  }
  fd_ = fd;
  mapped_ = static_cast<const unsigned char*>(mapped);
}

ArchiveFileCheck::~ArchiveFileCheck() {
  if (mapped_) munmap(const_cast<unsigned char*>(mapped_), size_);
  if (fd_ >= 0) close(fd_);
}

int ArchiveFileCheck::EntryCount() const {
  RarBlockReader reader(mapped_, size_);
  RarEntryHeader entry;
  int count = 0;
  while (reader.Next(&entry)) ++count;
  return count;
}

bool ArchiveFileCheck::FindDamagedEntry(std::string* name) const {
  RarBlockReader reader(mapped_, size_);
  RarEntryHeader entry;
  while (reader.Next(&entry)) {
    // IsSound answers false for folders, so without this skip a folder would be reported as
    // damaged.
    if (entry.attributes & RarArchiveWriter::kFolderAttribute) continue;
    if (!IsSound(entry)) {
      *name = entry.name;
      return true;
    }
  }
  return false;
}

bool ArchiveFileCheck::Extracts(const char* name) const {
  RarBlockReader reader(mapped_, size_);
  RarEntryHeader entry;
  while (reader.Next(&entry)) {
    // The first file entry with a matching name decides; a later one of the same name is not
    // tried.
    if (!entry.IsFolder() && MediaArchive::NamesMatch(name, entry.name.c_str())) return IsSound(entry);
  }
  return false;
}

// As RarEntryUnpacker::Unpack judges the entry; stored bytes are only read.
bool ArchiveFileCheck::IsSound(const RarEntryHeader& entry) const {
  if (entry.IsFolder() || entry.IsUnreadable()) return false;
  if (entry.method == RarEntryUnpacker::kStoredMethod) {
    // Stored data is not compressed, so unequal sizes settle the matter before a byte is read.
    return entry.packedSize == entry.unpackedSize && StoredBytesMatch(entry);
  }
  unsigned char* unpacked = RarEntryUnpacker::Unpack(mapped_, entry);
  free(unpacked);
  return unpacked != nullptr;
}

bool ArchiveFileCheck::StoredBytesMatch(const RarEntryHeader& entry) const {
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[kBufferSize]);
  uLong crc = crc32(0, nullptr, 0);
  uint64_t at = entry.dataOffset;
  uint64_t left = entry.unpackedSize;
  while (left > 0) {
    size_t want = left < kBufferSize ? static_cast<size_t>(left) : kBufferSize;
    // pread may return less than asked, so position and remainder move by what arrived: a 300 KiB
    // entry takes at least three reads, of 131072, 131072 and 45056 bytes. Reaching the end of the
    // file early fails the entry.
    ssize_t got = pread(fd_, buffer.get(), want, static_cast<off_t>(at));
    // An interrupted read delivered nothing, so the same range is asked for again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    crc = crc32(crc, buffer.get(), static_cast<uInt>(got));
    at += static_cast<uint64_t>(got);
    left -= static_cast<uint64_t>(got);
  }
  return crc == entry.crc;
}
