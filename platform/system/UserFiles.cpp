/*
 * Finds the program's per-user folders and does whole-file work on paths. The config and cache
 * folders are only computed from the environment; CreateFolders is what makes a path exist.
 * Reading fills a string in one go, and replacing hands the bytes to a ReplacementFile, which is
 * committed only after they were all appended.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/system/ReplacementFile.h"
#include "platform/system/System.h"

// An empty XDG_CONFIG_HOME counts as unset. Without HOME the result is relative to the current
// folder: "./.config/tessary".
std::string UserConfigFolder() {
  const char* config = getenv("XDG_CONFIG_HOME");
  if (config && *config) return std::string(config) + "/tessary";
  const char* home = getenv("HOME");
  return std::string(home ? home : ".") + "/.config/tessary";
}

std::string UserCacheFolder() {
  const char* cache = getenv("XDG_CACHE_HOME");
  if (cache && *cache) return std::string(cache) + "/tessary";
  const char* home = getenv("HOME");
  return std::string(home ? home : ".") + "/.cache/tessary";
}

bool CreateFolders(const std::string& path) {
  // The search starts at 1 so that a leading slash does not yield an empty first part. "/a/b"
  // makes "/a", then "/a/b" when no further slash is found.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// Sized once from the file's length, then read in place (a file that grows
// meanwhile is read to its end all the same).
bool ReadWholeFile(const std::string& path, std::string* bytes) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return false;
  struct stat info;
  // A length of 0 is not trusted to mean empty: files under /proc report 0 yet have content, which
  // the chunk loop below picks up.
  size_t expected =
      fstat(fileno(file), &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  bytes->resize(expected);
  size_t got = expected ? fread(&(*bytes)[0], 1, expected, file) : 0;
  // Cuts off the unread tail if the file turned out shorter than its reported length; the loop
  // below is then skipped.
  bytes->resize(got);
  char chunk[65536];
  for (size_t more = 0; got == expected && (more = fread(chunk, 1, sizeof chunk, file)) > 0;) {
    bytes->append(chunk, more);
  }
  bool sound = !ferror(file);
  fclose(file);
  return sound;
}

std::string CurrentFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes, unsigned int newFileMode,
                           bool durable) {
  ReplacementFile file(path, newFileMode);
  return file.Append(bytes.data(), bytes.size()) && file.Commit(durable);
}
