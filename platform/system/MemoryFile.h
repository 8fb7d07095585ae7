// A file that lives in memory only: it has no name on disk, so nothing of it
// outlives the process, whatever ends it. Readers that want a path open it
// through Path() ("/proc/self/fd/<n>") for as long as the object lives; a
// library loaded from it stays loaded after that.
#pragma once

#include <cstddef>

class MemoryFile {
 public:
  // A copy of the bytes; `name` shows only in the process's descriptor list.
  // An executable file may be mapped for execution (a library to load).
  MemoryFile(const char* name, const void* bytes, size_t size, bool executable);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // False when the file could not be made or filled; Path() is "" then.
  bool Good() const { return fd_ >= 0; }
  const char* Path() const { return path_; }

 private:
  int fd_ = -1;
  char path_[32] = {};
};
