/*
 * Gathers new content in a temporary file and puts it in place with one rename. Writes go to
 * explicit offsets, so the descriptor's own position plays no part; size_ is the end that the
 * appends move forward. The first failure clears good_ for the rest of the object's life, so a
 * caller may ignore the single results and look at Commit alone. Commit ends the object's use, and
 * the destructor cleans up when it was not reached.
 */
#include "platform/system/ReplacementFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// A link at the path is replaced like any other name: its target's mode is
// not taken over.
mode_t ModeFor(const std::string& path, unsigned int newFileMode) {
  struct stat info;
  if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  // The umask can only be read by setting it, so the old one is put back at once. With 022, a mode
  // of 0666 becomes 0644.
  mode_t mask = umask(0);
  umask(mask);
  return newFileMode & ~mask;
}

bool WriteAllAt(int fd, const char* data, size_t size, uint64_t offset) {
  while (size > 0) {
    ssize_t count = pwrite(fd, data, size, static_cast<off_t>(offset));
    if (count < 0 && errno == EINTR) continue;
    // A short write goes round again with the rest; a count of 0 is a failure, or the loop might
    // never end.
    if (count <= 0) return false;
    data += count;
    size -= static_cast<size_t>(count);
    offset += static_cast<uint64_t>(count);
  }
  return true;
}

// The copy through a buffer, for files the kernel cannot copy between.
bool CopyThroughBuffer(int source, uint64_t offset, int target, uint64_t at, uint64_t size) {
  char buffer[65536];
  while (size > 0) {
    size_t want = size < sizeof buffer ? static_cast<size_t>(size) : sizeof buffer;
    ssize_t got = pread(source, buffer, want, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // Nothing read means the source ended before `size` bytes.
    if (got <= 0 || !WriteAllAt(target, buffer, static_cast<size_t>(got), at)) return false;
    offset += static_cast<uint64_t>(got);
    at += static_cast<uint64_t>(got);
    size -= static_cast<uint64_t>(got);
  }
  return true;
}

// Errors that concern the way of copying, not the data; others, such as a full disk, are reported
// as they are.
bool IsCopyUnsupported(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& path, unsigned int newFileMode)
    : path_(path), temporary_(path + ".XXXXXX") {
  mode_t mode = ModeFor(path, newFileMode);
  // mkostemp fills in the X's in place, so temporary_ then holds the real name. It makes the file
  // with mode 0600, hence the fchmod.
  fd_ = mkostemp(&temporary_[0], O_CLOEXEC);
  good_ = fd_ >= 0 && fchmod(fd_, mode) == 0;
}

ReplacementFile::~ReplacementFile() {
  // Commit leaves -1 here, so a committed file is not touched.
  if (fd_ < 0) return;
  close(fd_);
  unlink(temporary_.c_str());
}

bool ReplacementFile::Fail() {
  good_ = false;
  return false;
}

bool ReplacementFile::Append(const void* data, size_t size) {
  if (!WriteAt(size_, data, size)) return false;
  size_ += size;
  return true;
}

bool ReplacementFile::AppendFrom(int source, uint64_t offset, uint64_t size) {
  if (!good_) return false;
  loff_t in = static_cast<loff_t>(offset);
  loff_t out = static_cast<loff_t>(size_);
  uint64_t left = size;
  while (left > 0) {
    ssize_t copied = copy_file_range(source, &in, fd_, &out, left, 0);
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0 && IsCopyUnsupported(errno)) {
      // The kernel moves `in` and `out` by what it copied, so the buffer copy takes over exactly
      // where it stopped.
      if (!CopyThroughBuffer(source, static_cast<uint64_t>(in), fd_, static_cast<uint64_t>(out), left))
        return Fail();
      break;
    }
    if (copied <= 0) return Fail();
    left -= static_cast<uint64_t>(copied);
  }
  size_ += size;
  return true;
}

// Leaves size_ alone, so a later Append still goes to the old end.
bool ReplacementFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (!good_) return false;
  if (!WriteAllAt(fd_, static_cast<const char*>(data), size, offset)) return Fail();
  return true;
}

bool ReplacementFile::Commit(bool durable) {
  if (fd_ < 0) return false;
  bool written = good_ && (!durable || fsync(fd_) == 0);
  // The close runs even after a failure, and its own error also stops the rename.
  written = close(fd_) == 0 && written;
  fd_ = -1;
  if (written && rename(temporary_.c_str(), path_.c_str()) == 0) return true;
  unlink(temporary_.c_str());
  good_ = false;
  return false;
}
