/*
 * Reads settings from INI files, opening and scanning the file anew on each call, so a change to
 * it is seen by the next call. WalkSection does the parsing and passes entries to a visitor;
 * FindValue stops it at the first matching key, while EnumerateProfileSection lets it run to the
 * section's end. Section and key names match without regard to case.
 */
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/system/System.h"

namespace {

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::string Unquote(const std::string& value) {
  // The size check keeps a lone quote, which is both first and last character, from counting as a
  // pair.
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Hands each "key=value" line of the first section named `section` to
// `visit` (trimmed key, trimmed and unquoted value) until it returns false;
// false when the file or the section is missing.
template <class Visit>
bool WalkSection(const char* section, const char* fileName, Visit visit) {
  if (!section || !fileName) return false;
  std::ifstream file(ResolvePath(fileName), std::ios::binary);
  if (!file) return false;
  std::string line;
  bool inSection = false;
  bool sectionSeen = false;
  bool firstLine = true;
  while (std::getline(file, line)) {
    // A UTF-8 byte order mark would otherwise hide the '[' of a section header on the first line.
    if (firstLine && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    firstLine = false;
    std::string trimmed = Trim(line);
    // A ';' starts a comment only at the start of a line; after a value it belongs to the value.
    if (trimmed.empty() || trimmed[0] == ';') continue;
    if (trimmed[0] == '[') {
      size_t close = trimmed.find(']');
      // For "[ Main ]" the bracket is at 7, so six characters are taken and trimmed to "Main";
      // without a bracket the rest of the line is the name.
      std::string name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      // The next header of whatever name ends the walk, so a repeated section is not merged in.
      if (inSection) return true;
      inSection = !sectionSeen && strcasecmp(name.c_str(), section) == 0;
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    // Only the first '=' separates: "a=b=c" is key "a" with value "b=c".
    size_t equals = trimmed.find('=');
    if (!inSection || equals == std::string::npos) continue;
    if (!visit(Trim(trimmed.substr(0, equals)), Unquote(Trim(trimmed.substr(equals + 1))))) return true;
  }
  return sectionSeen;
}

// The value of `key` in the first section named `section`; false when the
// file, the section or the key is missing.
bool FindValue(const char* section, const char* key, const char* fileName, std::string& value) {
  if (!key) return false;
  bool found = false;
  WalkSection(section, fileName, [&](const std::string& name, const std::string& text) {
    found = strcasecmp(name.c_str(), key) == 0;
    if (found) value = text;
    return !found;
  });
  return found;
}

}  // namespace

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* out,
                               DWORD size, const char* fileName) {
  if (!out || size == 0) return 0;
  std::string value;
  // The default is trimmed as file values are, but keeps its quotes.
  if (!FindValue(section, key, fileName, value)) value = Trim(defaultValue ? defaultValue : "");
  // The size is at least 1 here, so size - 1 cannot wrap. "hello" with size 4 gives "hel" and
  // returns 3.
  size_t length = value.size() < size - 1 ? value.size() : size - 1;
  memcpy(out, value.data(), length);
  out[length] = '\0';
  return static_cast<DWORD>(length);
}

unsigned int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue,
                                   const char* fileName) {
  std::string value;
  // An empty value counts as missing, but one without leading digits, such as "abc", gives 0.
  if (!FindValue(section, key, fileName, value) || value.empty()) {
    return static_cast<unsigned int>(defaultValue);
  }
  const char* c = value.c_str();
  bool negative = false;
  if (*c == '-' || *c == '+') negative = *c++ == '-';
  // The loop stops adding digits once the number reaches 2^32, so it cannot overflow. "12px" gives
  // 12, and "-1" returns as 4294967295.
  long long number = 0;
  while (*c >= '0' && *c <= '9' && number < 0x100000000LL) number = number * 10 + (*c++ - '0');
  return static_cast<unsigned int>(negative ? -number : number);
}

bool EnumerateProfileSection(const char* section, const char* fileName, const ProfileVisitor& visit) {
  return WalkSection(section, fileName, [&](const std::string& key, const std::string& value) {
    visit(key, value);
    return true;
  });
}
