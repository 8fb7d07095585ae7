#include "engine/files/TagTable.h"

#include <strings.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system/System.h"

TagTable g_TagTable;

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the tag name equals the first `length` characters of `name`,
// without regard to ASCII case.
bool SameName(const char* tagName, const char* name, size_t length) {
  if (strlen(tagName) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (LowerAscii(tagName[i]) != LowerAscii(name[i])) return false;
  }
  return true;
}

// Copies at most `length` characters, cut to fit the destination.
void CopyBounded(char* destination, size_t size, const char* source, size_t length) {
  if (length > size - 1) length = size - 1;
  memcpy(destination, source, length);
  destination[length] = '\0';
}

// Appends to the text in `buffer` (`used` characters so far) without growing
// it past the buffer; returns the new length.
size_t AppendBounded(char* buffer, size_t size, size_t used, const char* text, size_t length) {
  size_t room = size - 1 - used;
  if (length > room) length = room;
  memcpy(buffer + used, text, length);
  used += length;
  buffer[used] = '\0';
  return used;
}

// The largest N of any "tagN=" line in the file: keys beyond it are missing,
// so a larger "numtags" need not be walked.
int HighestTagIndex(const std::string& path) {
  FILE* file = fopen(ResolvePath(path.c_str()).c_str(), "rb");
  if (!file) return 0;
  int highest = 0;
  char line[1024];
  while (fgets(line, sizeof line, file)) {
    const char* c = line;
    while (*c == ' ' || *c == '\t') ++c;
    if (strncasecmp(c, "tag", 3) != 0 || !isdigit(static_cast<unsigned char>(c[3]))) continue;
    long index = strtol(c + 3, nullptr, 10);
    if (index > highest) highest = index > INT_MAX ? INT_MAX : static_cast<int>(index);
  }
  fclose(file);
  return highest;
}

}  // namespace

void TagTable::Load(const char* fileName) {
  if (!fileName) return;
  std::string path = std::string(".\\") + fileName;
  int count = static_cast<int>(GetPrivateProfileIntA("tags", "numtags", 0, path.c_str()));
  int highest = HighestTagIndex(path);
  if (count > highest) count = highest;
  for (int i = 1; i <= count; ++i) {
    char key[32];
    snprintf(key, sizeof key, "tag%i", i);
    char value[1024];
    GetPrivateProfileStringA("tags", key, "none", value, sizeof value, path.c_str());
    if (value[0] == '$') AddFromValue(value + 1);
  }
}

// The value after its leading "$": the name up to the next "$", then the text.
void TagTable::AddFromValue(const char* value) {
  const char* dollar = strchr(value, '$');
  size_t nameLength = dollar ? static_cast<size_t>(dollar - value) : strlen(value);
  const char* text = dollar ? dollar + 1 : value + nameLength;
  TextTag tag;
  CopyBounded(tag.name, sizeof tag.name, value, nameLength);
  CopyBounded(tag.text, sizeof tag.text, text, strlen(text));
  tags_.push_back(tag);
}

const TextTag* TagTable::Find(const char* name, size_t length) const {
  for (const TextTag& tag : tags_) {
    if (SameName(tag.name, name, length)) return &tag;
  }
  return nullptr;
}

const char* TagTable::Expand(const char* text) {
  result_[0] = '\0';
  if (!text) return result_;
  size_t used = 0;
  const char* c = text;
  while (*c) {
    if (*c != '$') {
      used = AppendBounded(result_, sizeof result_, used, c++, 1);
      continue;
    }
    // A "$" at the very end starts no name and is dropped.
    if (c[1] == '\0') break;
    const char* name = c + 1;
    const char* close = strchr(name, '$');
    size_t length = close ? static_cast<size_t>(close - name) : strlen(name);
    if (const TextTag* tag = Find(name, length)) {
      used = AppendBounded(result_, sizeof result_, used, tag->text, strlen(tag->text));
    } else {
      used = AppendBounded(result_, sizeof result_, used, "$", 1);
      used = AppendBounded(result_, sizeof result_, used, name, length);
      used = AppendBounded(result_, sizeof result_, used, "$", 1);
    }
    c = close ? close + 1 : name + length;
  }
  return result_;
}
