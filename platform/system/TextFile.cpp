#include "platform/system/System.h"

#include <cstring>

namespace {

// Writes through to the real file, storing each "\n" as CR LF.
ssize_t WriteCrLf(void* cookie, const char* data, size_t size) {
  FILE* file = static_cast<FILE*>(cookie);
  size_t start = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != '\n') continue;
    if (fwrite(data + start, 1, i - start, file) != i - start) return -1;
    if (fwrite("\r\n", 1, 2, file) != 2) return -1;
    start = i + 1;
  }
  if (fwrite(data + start, 1, size - start, file) != size - start) return -1;
  return static_cast<ssize_t>(size);
}

ssize_t ReadThrough(void* cookie, char* data, size_t size) {
  FILE* file = static_cast<FILE*>(cookie);
  size_t got = fread(data, 1, size, file);
  if (got == 0 && ferror(file)) return -1;
  return static_cast<ssize_t>(got);
}

int SeekThrough(void* cookie, off64_t* offset, int whence) {
  FILE* file = static_cast<FILE*>(cookie);
  if (fseeko(file, *offset, whence) != 0) return -1;
  *offset = ftello(file);
  return 0;
}

int CloseThrough(void* cookie) { return fclose(static_cast<FILE*>(cookie)); }

bool IsWritingMode(const char* mode) {
  return strchr(mode, 'w') || strchr(mode, 'a') || strchr(mode, '+');
}

// The mode without Windows' text and binary letters.
std::string NativeMode(const char* mode) {
  std::string native;
  for (const char* c = mode; *c; ++c) {
    if (*c != 't' && *c != 'b') native += *c;
  }
  return native;
}

}  // namespace

FILE* OpenTextFile(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  std::string native = NativeMode(mode);
  FILE* file = fopen(ResolvePath(path).c_str(), native.c_str());
  if (!file || !IsWritingMode(mode)) return file;
  cookie_io_functions_t functions = {ReadThrough, WriteCrLf, SeekThrough, CloseThrough};
  FILE* wrapped = fopencookie(file, native.c_str(), functions);
  if (!wrapped) fclose(file);
  return wrapped;
}
