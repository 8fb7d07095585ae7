#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/system/FileReplace.h"
#include "platform/system/System.h"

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
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

namespace {

mode_t ModeFor(const std::string& path, unsigned int newFileMode) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return newFileMode & ~mask;
}

bool WriteAll(int fd, const FilePiece& piece) {
  size_t written = 0;
  while (written < piece.size) {
    ssize_t count = write(fd, piece.data + written, piece.size - written);
    if (count <= 0) return false;
    written += static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

// Sized once from the file's length, then read in place (a file that grows
// meanwhile is read to its end all the same).
bool ReadWholeFile(const std::string& path, std::string* bytes) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return false;
  struct stat info;
  size_t expected =
      fstat(fileno(file), &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  bytes->resize(expected);
  size_t got = expected ? fread(&(*bytes)[0], 1, expected, file) : 0;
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
  return ReplaceFileFromPieces(path, {{bytes.data(), bytes.size()}}, newFileMode, durable);
}

bool ReplaceFileFromPieces(const std::string& path, const std::vector<FilePiece>& pieces,
                           unsigned int newFileMode, bool durable) {
  mode_t mode = ModeFor(path, newFileMode);
  std::string temporary = path + ".XXXXXX";
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) return false;
  bool written = fchmod(fd, mode) == 0;
  for (const FilePiece& piece : pieces) written = written && WriteAll(fd, piece);
  if (durable) written = fsync(fd) == 0 && written;
  written = close(fd) == 0 && written;
  if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}
