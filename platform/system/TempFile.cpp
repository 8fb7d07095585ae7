/*
 * Serves two Win32 file calls through POSIX: the temporary folder comes from TMPDIR or /tmp, and
 * deletion goes through unlink.
 */
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/system/System.h"

DWORD GetTempPathA(DWORD size, char* out) {
  const char* folder = getenv("TMPDIR");
  std::string path = folder && *folder ? folder : "/tmp";
  if (path.back() != '/') path += '/';
  // With "/tmp/" a buffer under 6 bytes gets nothing written and 6 returned; success returns 5,
  // without the terminator.
  if (!out || path.size() + 1 > size) return static_cast<DWORD>(path.size() + 1);
  memcpy(out, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

BOOL DeleteFileA(const char* fileName) {
  if (!fileName) return 0;
  return unlink(ResolvePath(fileName).c_str()) == 0 ? 1 : 0;
}
