#include "engine/files/TagTable.h"

#include <strings.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <map>
#include <string>

#include "platform/system/System.h"

TagTable g_TagTable;

namespace {

// The longest value a tag line gives, as the engine's INI value buffers hold it.
const size_t kValueSize = 1024;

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

// The N of a key "tagN" as "tag%i" writes it (in any case); 0 for any
// other key.
int TagIndex(const std::string& key) {
  if (key.size() < 4 || key.size() > 13 || strncasecmp(key.c_str(), "tag", 3) != 0 || key[3] == '0') return 0;
  long long index = 0;
  for (size_t i = 3; i < key.size(); ++i) {
    if (!isdigit(static_cast<unsigned char>(key[i]))) return 0;
    index = index * 10 + (key[i] - '0');
  }
  return index <= INT_MAX ? static_cast<int>(index) : 0;
}

}  // namespace

// The section is read once: only the tag keys the file holds are taken, in
// the order of their numbers, each as its first line gives it and cut as a
// read into a value buffer cuts it, so a "numtags" of 2e9 costs no more than
// the file does.
void TagTable::Load(const char* fileName) {
  if (!fileName) return;
  std::string path = std::string(".\\") + fileName;
  int count = static_cast<int>(GetPrivateProfileIntA("tags", "numtags", 0, path.c_str()));
  std::map<int, std::string> values;
  EnumerateProfileSection("tags", path.c_str(), [&](const std::string& key, const std::string& value) {
    int index = TagIndex(key);
    if (index >= 1 && index <= count) values.emplace(index, value.substr(0, kValueSize - 1));
  });
  for (const auto& entry : values) {
    if (entry.second[0] == '$') AddFromValue(entry.second.c_str() + 1);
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
