// The self-pipe pattern: the handler only notes the request and writes one
// byte, both async-signal-safe; the loops do the work.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/System.h"

namespace {

volatile sig_atomic_t g_requested = 0;
int g_pipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  int saved = errno;
  g_requested = 1;
  const char byte = 1;
  // Never drained: the descriptor stays readable. A full pipe changes nothing.
  ssize_t written = write(g_pipe[1], &byte, 1);
  (void)written;
  errno = saved;
}

}  // namespace

void WatchTerminationSignals() {
  if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // The handler gives way to the default after one signal.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() { return g_requested != 0; }

int TerminationDescriptor() { return g_pipe[0]; }
