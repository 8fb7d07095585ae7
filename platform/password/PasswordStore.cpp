/*
 * Keeps one password hash per key name in its own file and checks passwords against it. Storing
 * hashes with a new salt and replaces the file; verifying reads the line back and hashes the
 * candidate with the same salt.
 */
#include <crypt.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/password/Password.h"

namespace {

std::string StoreFolder() { return UserConfigFolder() + "/password"; }

std::string HashOf(const char* password) {
  // With no random bytes given, the library draws the salt itself, so the same password hashes
  // differently each time; count 0 takes the default cost.
  char* setting = crypt_gensalt_ra("$y$", 0, nullptr, 0);
  if (!setting) return "";
  void* scratch = nullptr;
  int scratchSize = 0;
  const char* hash = crypt_ra(password, setting, &scratch, &scratchSize);
  // A result starting with '*' is crypt's failure mark, not a hash. The text is copied because it
  // lies in the scratch memory freed next.
  std::string result = hash && hash[0] != '*' ? hash : "";
  free(scratch);
  free(setting);
  return result;
}

std::string ReadHash(const std::string& path) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return "";
  char line[512] = {};
  bool read = fgets(line, sizeof(line), file) != nullptr;
  fclose(file);
  if (!read) return "";
  // Removes the newline StorePassword adds, which would make the comparison in VerifyPassword
  // fail.
  line[strcspn(line, "\r\n")] = '\0';
  return line;
}

}  // namespace

std::string PasswordStorePath(const char* keyName) {
  std::string name;
  for (const char* c = keyName ? keyName : ""; *c; ++c) {
    // Dropping other characters keeps separators out of the path: "a/../b" becomes "ab".
    if (isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  if (name.empty()) name = "SCRSAVE";
  return StoreFolder() + "/" + name + ".hash";
}

bool StorePassword(const char* keyName, const char* password) {
  if (!password || !CreateFolders(StoreFolder())) return false;
  std::string hash = HashOf(password);
  return !hash.empty() && ReplaceFileAtomically(PasswordStorePath(keyName), hash + "\n");
}

bool VerifyPassword(const char* keyName, const char* password) {
  std::string stored = ReadHash(PasswordStorePath(keyName));
  if (stored.empty() || !password) return false;
  void* scratch = nullptr;
  int scratchSize = 0;
  // The stored hash holds its own method, cost and salt, so it serves as the setting.
  const char* hash = crypt_ra(password, stored.c_str(), &scratch, &scratchSize);
  bool same = hash && hash[0] != '*' && strcmp(hash, stored.c_str()) == 0;
  free(scratch);
  return same;
}
