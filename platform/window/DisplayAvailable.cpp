#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/window/Window.h"
#include "platform/window/WindowTable.h"
#include "platform/window/X11Connection.h"

// SDL on its own falls back to a driver that draws off screen when no
// display answers, and a program would then run where no one sees it: only
// a driver asked for by name counts without the X server.
bool DisplayAvailable(DisplayNeed need, std::string* problem) {
  const char* driver = getenv("SDL_VIDEODRIVER");
  if (need == DisplayForSdlWindows && driver && *driver) {
    if (WindowTable::StartVideo()) return true;
    *problem = std::string("the video driver \"") + driver +
               "\" that SDL_VIDEODRIVER names does not start (" + SDL_GetError() + ")";
    return false;
  }
  const char* display = getenv("DISPLAY");
  if (!display || !*display) {
    *problem = "DISPLAY is not set";
    return false;
  }
  if (X11Connection::Instance().Get()) return true;
  *problem = std::string("the X server of DISPLAY \"") + display + "\" does not answer";
  return false;
}
