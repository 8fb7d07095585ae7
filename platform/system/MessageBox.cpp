#include "platform/system/System.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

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

Uint32 SdlFlags(unsigned int type) {
  switch (type & 0xF0) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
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
    case MB_OKCANCEL: box.buttons = okCancel; box.numbuttons = 2; break;
    case MB_YESNO: box.buttons = yesNo; box.numbuttons = 2; break;
    default: box.buttons = okOnly; box.numbuttons = 1; break;
  }
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0) return -1;
  return pressed;
}

}  // namespace

void SetMessageBoxRecorder(MessageBoxRecorder recorder) { Recorder() = std::move(recorder); }

int MessageBoxA(HWND owner, const char* text, const char* caption, unsigned int type) {
  if (Recorder()) return Recorder()(text ? text : "", caption ? caption : "", type);
  if (HasDisplay()) {
    int pressed = ShowSdlBox(text, caption, type);
    if (pressed >= 0) return pressed;
  }
  fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
  return DefaultAnswer(type);
}
