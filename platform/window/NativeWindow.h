// Native access for the other platform folders only (the device, input and
// drawing layers); the engine includes Window.h.
#pragma once

#include <string>
#include <vector>

#include "platform/window/Window.h"

struct SDL_Window;
struct _XDisplay;

// The SDL window behind one of our top-level windows, null for any other
// handle. It was created with SDL_WINDOW_OPENGL and SDL's default GL
// attributes; the device creates its own context on it and renders through
// its own framebuffer objects, so the window's pixel format only needs RGB.
SDL_Window* GetSdlWindow(HWND window);
// The X11 window of one of our windows, or of a foreign handle; 0 without X11.
unsigned long GetX11Window(HWND window);
// The layer's own X11 connection (not SDL's); null without an X display.
_XDisplay* GetX11Display();

// Test hook: the display devices the monitor functions report instead of
// SDL's displays (an empty list goes back to SDL's).
struct DisplayDeviceForTest {
  std::string description;
  DWORD flags;  // DISPLAY_DEVICE_*
  RECT bounds;  // on the desktop
};
void SetDisplayDevicesForTest(const std::vector<DisplayDeviceForTest>& displays);
