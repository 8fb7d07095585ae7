// Free functions over 8-bit character buffers for paths and short texts.
// "\" and "/" count alike wherever a separator is searched for. Outputs are
// the caller's buffers and are never longer than the input path.
#pragma once

#include <cstddef>

// The characters after the last separator (the whole path when it has none).
void GetFileNamePart(const char* path, char* out);
// Up to and including the last separator; empty when there is none or it is
// the first character.
void GetFolderPart(const char* path, char* out);
// The path without its first strlen(prefix) characters (not compared); empty
// when the path is not longer than the prefix.
void StripPathPrefix(const char* prefix, const char* path, char* out);
// The characters before the first separator (the whole path when it has none).
void GetFirstPathComponent(const char* path, char* out);
void DropFirstChar(char* text);
// After the last "." at index 1 or later; without one, all but the first character.
void GetFileExtension(const char* path, char* out);
// Removes everything from the last "." on; a path without "." becomes empty.
void StripFileExtension(char* path);
// Signed-character order; a prefix sorts first; equal texts give false.
bool StringLess(const char* a, const char* b);
// Found at a start from 0 to strlen(text) - strlen(pattern) - 1 only: an
// occurrence that ends at the end of the text does not count.
bool ContainsSubstring(const char* text, const char* pattern);
// Places `insert` before the character at `position` (clamped to the text),
// through the 512-character scratch buffer. The result is cut to fit both
// that buffer and `size`, the capacity of `text`.
void InsertText(char* text, const char* insert, int position, size_t size);

const size_t kInsertTextScratchSize = 512;
