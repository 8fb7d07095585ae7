/*
 * Keeps DWORD values in small text files behind the Windows registry calls. RegCreateKeyExA turns
 * a key path into a file path, makes the file when it is missing and hands out a heap-allocated
 * handle, which RegCloseKey frees. Nothing is cached: a query reads the file anew, and a set reads
 * it, changes the list and replaces the whole file. Two handles on one key therefore see each
 * other's values.
 */
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/System.h"

// One key of HKEY_CURRENT_USER: a file "name=value" per DWORD value under
// $XDG_CONFIG_HOME/tessary/registry. Key path components are filtered so that
// stored data never chooses where a file goes.
struct RegistryKey {
  std::string file;
  // Fixed when the key is opened; RegSetValueExA refuses to write without it.
  bool writable = false;
};

namespace {

// Only the address matters: it marks the root and names no file, so the calls on values turn it
// away. A function's static is built on first use, in time for the initializer of
// HKEY_CURRENT_USER.
RegistryKey& CurrentUserRoot() {
  static RegistryKey root;
  return root;
}

using ValueList = std::vector<std::pair<std::string, DWORD>>;

std::string RegistryFolder() { return UserConfigFolder() + "/registry"; }

std::string SafeComponent(const std::string& component) {
  std::string safe;
  for (char c : component) {
    bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                   c == '_' || c == '-' || c == ' ';
    if (allowed) safe += c;
  }
  // Tested after the filter, since dropping characters can leave dots alone: ".:." becomes "..",
  // which would climb out of the folder.
  if (safe == "." || safe == "..") return "";
  return safe;
}

std::vector<std::string> KeyComponents(const char* subKey) {
  std::vector<std::string> components;
  std::string current;
  for (const char* c = subKey;; ++c) {
    // The terminating zero counts as a separator, so the last component is stored by the same
    // code. Empty components vanish: "A\\\\B/" gives A and B.
    if (*c == '\\' || *c == '/' || *c == '\0') {
      std::string safe = SafeComponent(current);
      if (!safe.empty()) components.push_back(safe);
      current.clear();
      if (*c == '\0') break;
    } else {
      current += *c;
    }
  }
  return components;
}

// A file that cannot be opened reads as an empty list. A line without "=" is skipped, and so is
// gone after the next write.
ValueList ReadValues(const std::string& file) {
  ValueList values;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    values.emplace_back(line.substr(0, equals),
                        static_cast<DWORD>(strtoul(line.c_str() + equals + 1, nullptr, 10)));
  }
  return values;
}

bool WriteValues(const std::string& file, const ValueList& values) {
  std::string text;
  for (const auto& value : values) text += value.first + "=" + std::to_string(value.second) + "\n";
  return ReplaceFileAtomically(file, text);
}

// These characters would split or end a "name=value" line when it is read back. An empty name
// passes.
bool ValidName(const char* name) { return name && !strpbrk(name, "=\r\n"); }

}  // namespace

const HKEY HKEY_CURRENT_USER = &CurrentUserRoot();

LONG RegCreateKeyExA(HKEY root, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                     REGSAM desired, void* security, HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (root != HKEY_CURRENT_USER || !subKey) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> components = KeyComponents(subKey);
  if (components.empty()) return ERROR_INVALID_PARAMETER;
  std::string folder = RegistryFolder();
  // The last component names the file and those before it the folders: "A\B\C" becomes A/B/C.ini
  // under the registry folder.
  for (size_t i = 0; i + 1 < components.size(); ++i) folder += "/" + components[i];
  if (!CreateFolders(folder)) return ERROR_ACCESS_DENIED;
  std::string file = folder + "/" + components.back() + ".ini";
  bool existed = access(file.c_str(), F_OK) == 0;
  // The empty file is written at once, so the key exists for the next caller even if no value is
  // ever set.
  if (!existed && !WriteValues(file, ValueList())) return ERROR_ACCESS_DENIED;
  // As on Windows, 1 tells of a new key and 2 of one that was there.
  if (disposition) *disposition = existed ? 2 : 1;
  RegistryKey* key = new RegistryKey;
  key->file = file;
  // KEY_READ and KEY_WRITE share the bit 0x20000, so it is masked out first. What is left is 0x6:
  // KEY_READ alone gives 0, KEY_ALL_ACCESS gives 6.
  key->writable = (desired & KEY_WRITE & ~KEY_READ) != 0;
  *result = key;
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size) {
  if (!key || key == HKEY_CURRENT_USER || !ValidName(name)) return ERROR_INVALID_PARAMETER;
  for (const auto& value : ReadValues(key->file)) {
    if (strcasecmp(value.first.c_str(), name) != 0) continue;
    if (type) *type = REG_DWORD;
    // A buffer without a size, or with too small a one, gets no bytes, only the size needed. Null
    // data is no error: it asks for type and size alone.
    if (data && (!size || *size < sizeof(uint32_t))) {
      if (size) *size = sizeof(uint32_t);
      return ERROR_MORE_DATA;
    }
    if (data) {
      // DWORD is an unsigned long, 8 bytes on 64-bit Linux, while callers exchange 4, so the value
      // is narrowed before the copy.
      uint32_t number = static_cast<uint32_t>(value.second);
      memcpy(data, &number, sizeof number);
    }
    if (size) *size = sizeof(uint32_t);
    return ERROR_SUCCESS;
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
  if (!key || key == HKEY_CURRENT_USER || !ValidName(name)) return ERROR_INVALID_PARAMETER;
  if (type != REG_DWORD || !data || size != sizeof(uint32_t)) return ERROR_INVALID_PARAMETER;
  if (!key->writable) return ERROR_ACCESS_DENIED;
  uint32_t number;
  memcpy(&number, data, sizeof number);
  ValueList values = ReadValues(key->file);
  bool replaced = false;
  for (auto& value : values) {
    // A match keeps the spelling already in the file; only its number changes.
    if (strcasecmp(value.first.c_str(), name) == 0) {
      value.second = number;
      replaced = true;
    }
  }
  if (!replaced) values.emplace_back(name, number);
  return WriteValues(key->file, values) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegFlushKey(HKEY key) {
  // Nothing waits to be written: RegSetValueExA has replaced the file by the time it returns.
  return key && key != HKEY_CURRENT_USER ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

LONG RegCloseKey(HKEY key) {
  // The root is a static object and must never reach delete.
  if (!key || key == HKEY_CURRENT_USER) return ERROR_INVALID_PARAMETER;
  delete key;
  return ERROR_SUCCESS;
}
