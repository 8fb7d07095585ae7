#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/system/System.h"

namespace {

MessageBoxRecorder& Recorder() {
  static MessageBoxRecorder recorder;
  return recorder;
}

bool HasDisplay() {
  const char* driver = getenv("SDL_VIDEODRIVER");
  if (driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0)) return false;
  const char* x11 = getenv("DISPLAY");
  const char* wayland = getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

int DefaultAnswer(unsigned int type) { return (type & 0xF) == MB_YESNO ? IDNO : IDOK; }

// What a box closed by a termination request answers: as Cancel would.
int CancelledAnswer(unsigned int type) {
  return (type & 0xF) == MB_OKCANCEL ? IDCANCEL : DefaultAnswer(type);
}

Uint32 SdlFlags(unsigned int type) {
  switch (type & 0xF0) {
    case MB_ICONERROR:
      return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION:
      return SDL_MESSAGEBOX_WARNING;
    default:
      return SDL_MESSAGEBOX_INFORMATION;
  }
}

// SDL's box with the buttons of the Windows button set.
int ShowSdlBox(const char* text, const char* caption, unsigned int type) {
  SDL_MessageBoxButtonData okOnly[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"}};
  SDL_MessageBoxButtonData okCancel[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
                                         {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"}};
  SDL_MessageBoxButtonData yesNo[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
                                      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
  SDL_MessageBoxData box = {};
  box.flags = SdlFlags(type);
  box.title = caption ? caption : "";
  box.message = text ? text : "";
  switch (type & 0xF) {
    case MB_OKCANCEL:
      box.buttons = okCancel;
      box.numbuttons = 2;
      break;
    case MB_YESNO:
      box.buttons = yesNo;
      box.numbuttons = 2;
      break;
    default:
      box.buttons = okOnly;
      box.numbuttons = 1;
      break;
  }
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0) return -1;
  return pressed;
}

// The process's child processes now, from their entries under /proc.
std::set<pid_t> ChildProcesses() {
  std::set<pid_t> children;
  const pid_t self = getpid();
  DIR* processes = opendir("/proc");
  while (dirent* entry = processes ? readdir(processes) : nullptr) {
    char* end = nullptr;
    long pid = strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    char path[64], stat[512] = {};
    snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) continue;
    ssize_t size = read(file, stat, sizeof stat - 1);
    close(file);
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const char* name = size > 0 ? strrchr(stat, ')') : nullptr;
    int parent = 0;
    if (name && sscanf(name + 1, " %*c %d", &parent) == 1 && parent == self) children.insert(pid_t(pid));
  }
  if (processes) closedir(processes);
  return children;
}

void EndNewChildren(const std::set<pid_t>& before) {
  for (pid_t child : ChildProcesses()) {
    if (!before.count(child)) kill(child, SIGKILL);
  }
}

struct BoxRequest {
  const char* text;
  const char* caption;
  unsigned int type;
  int done;  // written once the box has answered
  int pressed;
};

int ShowRequestedBox(void* data) {
  auto* request = static_cast<BoxRequest*>(data);
  request->pressed = ShowSdlBox(request->text, request->caption, request->type);
  const char byte = 1;
  ssize_t written = write(request->done, &byte, 1);
  (void)written;
  return 0;
}

// True when the termination request comes before the box's answer.
bool TerminatedBeforeAnswer(int answered, int termination) {
  pollfd waits[2] = {{answered, POLLIN, 0}, {termination, POLLIN, 0}};
  while (poll(waits, 2, -1) < 0 && errno == EINTR) {
  }
  return !(waits[0].revents & POLLIN);
}

// The box's process may not exist yet: look again until the box has answered.
void EndBox(int answered, const std::set<pid_t>& before) {
  for (pollfd finished{answered, POLLIN, 0}; poll(&finished, 1, 20) != 1;) EndNewChildren(before);
}

// SDL shows its box from a child process of its own and waits for that
// child, which no signal interrupts. The box therefore waits in a thread of
// its own (one of SDL's, which frees SDL's state for the thread when it ends)
// while this one watches for a termination request; a request ends the box's
// process (the one child this process did not have before) and the box
// answers -1. Nothing else runs meanwhile that could start a child.
int ShowBoxUntilTerminated(const char* text, const char* caption, unsigned int type) {
  const int termination = TerminationDescriptor();
  int done[2];
  if (termination < 0 || pipe2(done, O_CLOEXEC) != 0) return ShowSdlBox(text, caption, type);
  const std::set<pid_t> before = ChildProcesses();
  BoxRequest request{text, caption, type, done[1], -1};
  SDL_Thread* box = SDL_CreateThread(ShowRequestedBox, "message box", &request);
  if (!box) {
    close(done[0]);
    close(done[1]);
    return ShowSdlBox(text, caption, type);
  }
  const bool ended = TerminatedBeforeAnswer(done[0], termination);
  if (ended) EndBox(done[0], before);
  SDL_WaitThread(box, nullptr);
  close(done[0]);
  close(done[1]);
  return ended ? -1 : request.pressed;
}

}  // namespace

void SetMessageBoxRecorder(MessageBoxRecorder recorder) { Recorder() = std::move(recorder); }

int MessageBoxA(HWND owner, const char* text, const char* caption, unsigned int type) {
  if (Recorder()) return Recorder()(text ? text : "", caption ? caption : "", type);
  // Once the process is asked to end, no box opens and an open one closes.
  if (HasDisplay() && !TerminationRequested()) {
    int pressed = ShowBoxUntilTerminated(text, caption, type);
    if (pressed >= 0) return pressed;
  }
  fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
  return TerminationRequested() ? CancelledAnswer(type) : DefaultAnswer(type);
}
