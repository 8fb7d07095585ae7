/*
 * Cuts and compares paths and short texts held in zero-terminated buffers. The path functions find
 * a boundary index first, then pass the piece to CopyRange, which ends it with a zero. Texts must
 * not be null, since lengths are taken unchecked. InsertText goes through a scratch buffer shared
 * by the whole process, so two calls to it must not run at once.
 */
#include "engine/files/PathHelpers.h"

#include <cstring>

namespace {

char g_InsertScratch[kInsertTextScratchSize];

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The index of the last separator, or -1.
int LastSeparator(const char* path) {
  int found = -1;
  for (int i = 0; path[i]; ++i) {
    if (IsSeparator(path[i])) found = i;
  }
  return found;
}

// The move tolerates overlap, so `out` may be the very buffer that `from` points into.
void CopyRange(const char* from, size_t count, char* out) {
  memmove(out, from, count);
  out[count] = '\0';
}

}  // namespace

void GetFileNamePart(const char* path, char* out) {
  int separator = LastSeparator(path);
  // Without a separator the index is -1 and the name starts at 0; for "a/b.txt" it is 1 and the
  // name starts at 2.
  const char* name = path + separator + 1;
  CopyRange(name, strlen(name), out);
}

void GetFolderPart(const char* path, char* out) {
  int separator = LastSeparator(path);
  CopyRange(path, separator > 0 ? separator + 1 : 0, out);
}

void StripPathPrefix(const char* prefix, const char* path, char* out) {
  size_t skip = strlen(prefix);
  size_t length = strlen(path);
  if (length <= skip) {
    out[0] = '\0';
    return;
  }
  CopyRange(path + skip, length - skip, out);
}

void GetFirstPathComponent(const char* path, char* out) {
  size_t length = 0;
  while (path[length] && !IsSeparator(path[length])) ++length;
  CopyRange(path, length, out);
}

void DropFirstChar(char* text) {
  // Moving strlen(text) bytes takes the terminator along: "abc" moves "bc" and its zero.
  if (text[0]) memmove(text, text + 1, strlen(text));
}

void GetFileExtension(const char* path, char* out) {
  size_t length = strlen(path);
  if (length == 0) {
    out[0] = '\0';
    return;
  }
  size_t start = 1;
  // Stopping at 1 keeps the unsigned index from wrapping; "a.b.c" gives "c", "name" gives "ame".
  for (size_t i = length - 1; i >= 1; --i) {
    if (path[i] == '.') {
      start = i + 1;
      break;
    }
  }
  CopyRange(path + start, length - start, out);
}

void StripFileExtension(char* path) {
  const char* point = strrchr(path, '.');
  path[point ? point - path : 0] = '\0';
}

bool StringLess(const char* a, const char* b) {
  size_t lengthA = strlen(a);
  size_t lengthB = strlen(b);
  size_t shorter = lengthA < lengthB ? lengthA : lengthB;
  for (size_t i = 0; i < shorter; ++i) {
    // Bytes from 0x80 up count as negative here, so 0xE9 (-23) sorts before "A" (65).
    signed char left = static_cast<signed char>(a[i]);
    signed char right = static_cast<signed char>(b[i]);
    if (left != right) return left < right;
  }
  return lengthA < lengthB;
}

bool ContainsSubstring(const char* text, const char* pattern) {
  size_t textLength = strlen(text);
  size_t patternLength = strlen(pattern);
  // Keeps the unsigned subtraction below from wrapping.
  if (textLength <= patternLength) return false;
  for (size_t start = 0; start < textLength - patternLength; ++start) {
    if (memcmp(text + start, pattern, patternLength) == 0) return true;
  }
  return false;
}

void InsertText(char* text, const char* insert, int position, size_t size) {
  if (size == 0) return;
  // One place is held back for the terminator. With size 8, "XY" put at 2 into "abcdef" has limit
  // 7: the tail shrinks from 4 to 3 and the result is "abXYcde".
  size_t limit = (size < kInsertTextScratchSize ? size : kInsertTextScratchSize) - 1;
  size_t length = strnlen(text, limit);
  size_t at = position < 0 ? 0 : static_cast<size_t>(position);
  if (at > length) at = length;
  size_t insertLength = strnlen(insert, limit - at);
  size_t tailLength = length - at;
  if (tailLength > limit - at - insertLength) tailLength = limit - at - insertLength;
  memcpy(g_InsertScratch, text, at);
  memcpy(g_InsertScratch + at, insert, insertLength);
  memcpy(g_InsertScratch + at + insertLength, text + at, tailLength);
  size_t total = at + insertLength + tailLength;
  g_InsertScratch[total] = '\0';
  memcpy(text, g_InsertScratch, total + 1);
}
