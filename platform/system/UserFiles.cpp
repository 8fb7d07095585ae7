#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/system/System.h"

std::string UserConfigFolder() {
  const char* config = getenv("XDG_CONFIG_HOME");
  if (config && *config) return std::string(config) + "/tessary";
  const char* home = getenv("HOME");
  return std::string(home ? home : ".") + "/.config/tessary";
}

bool CreateFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".XXXXXX";
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) return false;
  bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  written = fsync(fd) == 0 && written;
  written = close(fd) == 0 && written;
  if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}
