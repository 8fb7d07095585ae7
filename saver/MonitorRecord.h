// One display device found at start-up, with the run-mode window on it.
#pragma once

#include "platform/window/Window.h"

struct MonitorRecord {
  char deviceDescription[128];
  char monitorDescription[128];
  HMONITOR monitor;  // null: not on the desktop, no window
  RECT rect;
  HWND window;
};
