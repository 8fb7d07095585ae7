#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/system/System.h"

namespace {

bool WriteAll(int fd, const void* bytes, size_t size) {
  const char* at = static_cast<const char*>(bytes);
  while (size > 0) {
    ssize_t count = write(fd, at, size);
    if (count <= 0) return false;
    at += count;
    size -= static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

DWORD GetTempPathA(DWORD size, char* out) {
  const char* folder = getenv("TMPDIR");
  std::string path = folder && *folder ? folder : "/tmp";
  if (path.back() != '/') path += '/';
  if (!out || path.size() + 1 > size) return static_cast<DWORD>(path.size() + 1);
  memcpy(out, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

bool WriteTempFile(const char* folder, const char* prefix, const void* bytes, size_t size, char* out,
                   size_t outSize) {
  if (!folder || !out || (!bytes && size > 0)) return false;
  std::string name = folder;
  if (!name.empty() && name.back() != '/') name += '/';
  name += std::string(prefix ? prefix : "").substr(0, 3) + "XXXXXX.tmp";
  if (name.size() + 1 > outSize) return false;
  int fd = mkstemps(&name[0], 4);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes, size);
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlink(name.c_str());
    return false;
  }
  memcpy(out, name.c_str(), name.size() + 1);
  return true;
}

BOOL DeleteFileA(const char* fileName) {
  if (!fileName) return 0;
  return unlink(ResolvePath(fileName).c_str()) == 0 ? 1 : 0;
}
