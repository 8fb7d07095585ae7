#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/system/System.h"

extern char** environ;

int RunProcess(const char* const* argv) {
  if (!argv || !argv[0]) return -1;
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    return -1;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
