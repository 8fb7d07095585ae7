/*
 * Opens stdio streams that turn "\n" into CR LF on the way out. Plain reading modes get an
 * ordinary fopen stream. For writing modes, fopencookie puts an outer stream over a real FILE, and
 * the callbacks here carry its reads, writes, seeks and close to that file. The replacement
 * variant sends its output to a ReplacementFile instead, and fclose on the outer stream is what
 * commits it.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "platform/system/ReplacementFile.h"
#include "platform/system/System.h"

namespace {

// The data with each "\n" stored as CR LF, as the system's files always were.
std::string WithCrLf(const char* data, size_t size) {
  // The reserve leaves room for one added CR per 16 bytes; denser line breaks just make the string
  // grow. "a\nb" goes in as 3 bytes and comes out as 4.
  std::string text;
  text.reserve(size + size / 16);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') text += '\r';
    text += data[i];
  }
  return text;
}

// Writes through to the real file.
ssize_t WriteCrLf(void* cookie, const char* data, size_t size) {
  std::string text = WithCrLf(data, size);
  if (fwrite(text.data(), 1, text.size(), static_cast<FILE*>(cookie)) != text.size()) return -1;
  // Reports the caller's byte count, not the longer converted one, because stdio compares the
  // result with what it handed over.
  return static_cast<ssize_t>(size);
}

// Bytes come back as stored: a CR LF in the file is not turned back into "\n".
ssize_t ReadThrough(void* cookie, char* data, size_t size) {
  FILE* file = static_cast<FILE*>(cookie);
  size_t got = fread(data, 1, size, file);
  if (got == 0 && ferror(file)) return -1;
  return static_cast<ssize_t>(got);
}

int SeekThrough(void* cookie, off64_t* offset, int whence) {
  FILE* file = static_cast<FILE*>(cookie);
  // The position is the real file's, so added CRs count in it; fopencookie expects the new
  // position back through the same pointer.
  if (fseeko(file, *offset, whence) != 0) return -1;
  *offset = ftello(file);
  return 0;
}

int CloseThrough(void* cookie) { return fclose(static_cast<FILE*>(cookie)); }

ssize_t AppendCrLf(void* cookie, const char* data, size_t size) {
  std::string text = WithCrLf(data, size);
  if (!static_cast<ReplacementFile*>(cookie)->Append(text.data(), text.size())) return -1;
  return static_cast<ssize_t>(size);
}

// Renamed over the path only when every write reached the temporary.
int CommitReplacement(void* cookie) {
  // Takes back the ownership that OpenReplacementTextFile released, so the object is deleted here
  // whether or not the commit succeeds.
  std::unique_ptr<ReplacementFile> file(static_cast<ReplacementFile*>(cookie));
  return file->Commit(true) ? 0 : -1;
}

bool IsWritingMode(const char* mode) { return strchr(mode, 'w') || strchr(mode, 'a') || strchr(mode, '+'); }

// The mode without Windows' text and binary letters.
std::string NativeMode(const char* mode) {
  std::string native;
  for (const char* c = mode; *c; ++c) {
    if (*c != 't' && *c != 'b') native += *c;
  }
  return native;
}

// fopen's flags for a writing mode, with a link at the name never followed.
int WritingFlags(const std::string& mode) {
  // "w+" gives O_RDWR with O_CREAT and O_TRUNC; "r+" gives O_RDWR alone, so a missing file is not
  // created.
  int flags = mode.find('+') != std::string::npos ? O_RDWR : O_WRONLY;
  if (mode[0] == 'w') flags |= O_CREAT | O_TRUNC;
  if (mode[0] == 'a') flags |= O_CREAT | O_APPEND;
  if (mode[0] == 'r') flags = O_RDWR;
  return flags | O_NOFOLLOW | O_CLOEXEC;
}

FILE* OpenForWriting(const std::string& path, const std::string& mode) {
  int fd = open(path.c_str(), WritingFlags(mode), 0666);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, mode.c_str());
  // fdopen takes over the descriptor only on success; on failure it must be closed here or it
  // leaks.
  if (!file) close(fd);
  return file;
}

}  // namespace

FILE* OpenTextFile(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  std::string native = NativeMode(mode);
  if (!IsWritingMode(mode)) return fopen(ResolvePath(path).c_str(), native.c_str());
  FILE* file = OpenForWriting(ResolvePath(path), native);
  if (!file) return nullptr;
  cookie_io_functions_t functions = {ReadThrough, WriteCrLf, SeekThrough, CloseThrough};
  FILE* wrapped = fopencookie(file, native.c_str(), functions);
  // Without the outer stream nothing else would close the real one.
  if (!wrapped) fclose(file);
  return wrapped;
}

FILE* OpenReplacementTextFile(const char* path) {
  if (!path) return nullptr;
  auto file = std::make_unique<ReplacementFile>(ResolvePath(path), 0666);
  if (!file->Good()) return nullptr;
  cookie_io_functions_t functions = {nullptr, AppendCrLf, nullptr, CommitReplacement};
  FILE* wrapped = fopencookie(file.get(), "w", functions);
  // From here the stream owns the object, and CommitReplacement frees it at fclose. If fopencookie
  // failed, the unique_ptr still deletes it.
  if (wrapped) file.release();
  return wrapped;
}
