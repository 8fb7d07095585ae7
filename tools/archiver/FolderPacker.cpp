/*
 * Packs a folder into a RAR archive and can delete what it packed. The constructor walks the tree
 * and fills items_, parents ahead of their contents; Write then turns that list into archive
 * entries, streaming file data through one shared buffer, and commits at the end. The first
 * failure is kept in error_ and makes later Write calls return false. DeletePacked works from the
 * same list and does not look at error_, so call it after Write has returned true.
 */
#include "tools/archiver/FolderPacker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/files/RarArchiveWriter.h"
#include "platform/system/ReplacementFile.h"

namespace {

// Small enough that a fresh process barely pays for its pages, large
// enough that a file takes few reads.
const size_t kBufferSize = 128 * 1024;

// Trailing slashes are dropped first, so "a/b//" gives "b" rather than an empty name.
std::string LastComponent(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Sorting makes the entry order independent of the order readdir happens to give. A folder that
// cannot be opened yields an empty list.
std::vector<std::string> SortedNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Packs local time into the 32-bit DOS layout, whose years count from 1980 and whose seconds go in
// steps of two: 2024 is stored as 44 and 11 seconds as 5. Earlier or unconvertible times become 1
// January 1980.
uint32_t DosTime(time_t modified) {
  struct tm local;
  if (!localtime_r(&modified, &local) || local.tm_year < 80) return (1 << 21) | (1 << 16);
  return uint32_t(local.tm_year - 80) << 25 | uint32_t(local.tm_mon + 1) << 21 |
         uint32_t(local.tm_mday) << 16 | uint32_t(local.tm_hour) << 11 | uint32_t(local.tm_min) << 5 |
         uint32_t(local.tm_sec / 2);
}

// Closes the file on each of AppendFile's return paths.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

FolderPacker::FolderPacker(const std::string& folder, bool recurse) {
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    Fail("not a folder: " + folder);
    return;
  }
  items_.push_back({folder, LastComponent(folder), true, info.st_mtime});
  for (const std::string& name : SortedNames(folder)) {
    Collect(folder + "/" + name, items_.front().entryName + "\\" + name, recurse);
  }
}

// Entries that have vanished, symbolic links and special files are passed over without an error.
// Without `descend`, subfolders are left out altogether, not stored as empty ones.
void FolderPacker::Collect(const std::string& path, const std::string& entryName, bool descend) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return;
  if (S_ISREG(info.st_mode)) {
    items_.push_back({path, entryName, false, info.st_mtime});
  } else if (S_ISDIR(info.st_mode) && descend) {
    items_.push_back({path, entryName, true, info.st_mtime});
    for (const std::string& name : SortedNames(path))
      Collect(path + "/" + name, entryName + "\\" + name, true);
  }
}

bool FolderPacker::Fail(const std::string& message) {
  // The first message wins, as later failures tend to follow from it.
  if (error_.empty()) error_ = message;
  return false;
}

bool FolderPacker::Write(const std::string& archivePath) {
  if (!error_.empty()) return false;
  ReplacementFile archive(archivePath, 0666);
  std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  const std::string start = RarArchiveWriter::Start();
  bool written = archive.Append(start.data(), start.size());
  for (const Item& item : items_) {
    if (!item.isFolder) {
      if (!AppendFile(item, &archive, buffer.get(), kBufferSize)) return false;
      continue;
    }
    const std::string header = RarArchiveWriter::FolderHeader(item.entryName, DosTime(item.modified));
    // Append stands before `written` so that it still runs after a failure, while an earlier false
    // is kept.
    written = archive.Append(header.data(), header.size()) && written;
  }
  const std::string end = RarArchiveWriter::End();
  // Commit is last in the chain, so it is not reached once an append has failed.
  if (!archive.Append(end.data(), end.size()) || !written || !archive.Commit(false)) {
    return Fail("cannot write " + archivePath + ": " + strerror(errno));
  }
  return true;
}

// The header's place is kept while the bytes stream in, then it is written
// with the size and CRC they had.
bool FolderPacker::AppendFile(const Item& item, ReplacementFile* archive, char* buffer, size_t bufferSize) {
  if (!RarArchiveWriter::FitsName(item.entryName)) return Fail("cannot store " + item.path);
  // O_NOFOLLOW refuses a symbolic link that has taken the file's place since the folder was
  // walked.
  Descriptor file{open(item.path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  if (file.fd < 0) return Fail("cannot read " + item.path);
  const uint64_t headerAt = archive->Size();
  // The placeholder must be exactly as long as the final header, or WriteAt would leave a gap or
  // overwrite file data.
  const std::string placeholder(RarArchiveWriter::FileHeaderSize(item.entryName), '\0');
  if (!archive->Append(placeholder.data(), placeholder.size())) return Fail("cannot write the archive");
  uint64_t size = 0;
  uLong crc = crc32(0, nullptr, 0);
  for (;;) {
    ssize_t got = read(file.fd, buffer, bufferSize);
    // A read interrupted by a signal is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fail("cannot read " + item.path);
    if (got == 0) break;
    size += static_cast<uint64_t>(got);
    // The header takes a 32-bit size, so a file may hold at most 4294967295 bytes.
    if (size > std::numeric_limits<uint32_t>::max()) return Fail("cannot store " + item.path);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(got));
    if (!archive->Append(buffer, static_cast<size_t>(got))) return Fail("cannot write the archive");
  }
  // The size is the count of bytes actually read, so the header fits the data even if the file
  // changed length after it was listed.
  const std::string header = RarArchiveWriter::FileHeader(item.entryName, static_cast<uint32_t>(size),
                                                          static_cast<uint32_t>(crc), DosTime(item.modified));
  if (!archive->WriteAt(headerAt, header.data(), header.size())) return Fail("cannot write the archive");
  return true;
}

void FolderPacker::DeletePacked() const {
  for (const Item& item : items_) {
    if (!item.isFolder) unlink(item.path.c_str());
  }
  // Parents were listed before their contents, so going backwards empties the inner folders first.
  // rmdir refuses a folder that still holds something, so one with skipped entries stays.
  for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
    if (item->isFolder) rmdir(item->path.c_str());
  }
}
