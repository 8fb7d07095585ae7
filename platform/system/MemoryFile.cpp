#include "platform/system/MemoryFile.h"

#include <errno.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Kernels from 6.3 on may refuse to map a memory file for execution unless
// it is made executable; older ones do not know the flag and refuse it.
const unsigned int kMemoryFileExecutable = 0x0010U;

int MakeMemoryFile(const char* name, bool executable) {
  if (executable) {
    int fd = memfd_create(name, MFD_CLOEXEC | kMemoryFileExecutable);
    if (fd >= 0 || errno != EINVAL) return fd;
  }
  return memfd_create(name, MFD_CLOEXEC);
}

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t count = write(fd, bytes, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes += count;
    size -= static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

MemoryFile::MemoryFile(const char* name, const void* bytes, size_t size, bool executable) {
  if (!bytes && size > 0) return;
  int fd = MakeMemoryFile(name ? name : "", executable);
  if (fd < 0) return;
  if (!WriteAll(fd, static_cast<const char*>(bytes), size)) {
    close(fd);
    return;
  }
  fd_ = fd;
  snprintf(path_, sizeof path_, "/proc/self/fd/%d", fd_);
}

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) close(fd_);
}
