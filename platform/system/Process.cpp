#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include "platform/system/System.h"

extern char** environ;

namespace {

// Waits for the child's exit without reaping it, at most `timeLimitMs`;
// true when it exited in time. A descriptor on the process wakes the wait
// at its exit; where the kernel has none, the wait polls.
bool AwaitExit(pid_t child, uint64_t timeLimitMs) {
  uint64_t deadline = timeGetTime() + timeLimitMs;
  int descriptor = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  for (;;) {
    siginfo_t info = {};
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0)
      break;
    uint64_t now = timeGetTime();
    if (now >= deadline) {
      if (descriptor >= 0) close(descriptor);
      return false;
    }
    uint64_t left = deadline - now;
    if (descriptor >= 0) {
      pollfd wait = {descriptor, POLLIN, 0};
      poll(&wait, 1, static_cast<int>(left < INT_MAX ? left : INT_MAX));
    } else {
      usleep(static_cast<useconds_t>(left < 5 ? left * 1000 : 5000));
    }
  }
  if (descriptor >= 0) close(descriptor);
  return true;
}

}  // namespace

int RunProcess(const char* const* argv, uint64_t timeLimitMs) {
  if (!argv || !argv[0]) return -1;
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    return -1;
  }
  bool timedOut = timeLimitMs > 0 && !AwaitExit(child, timeLimitMs);
  if (timedOut) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (timedOut) return kProcessTimedOut;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ProgramFolder() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}
