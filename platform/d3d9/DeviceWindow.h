// The window a device presents into and its OpenGL 4.5 compatibility
// context. A device made without a window gets a hidden one of its own.
// Full screen takes the program's window as Direct3D does: borderless, above
// other windows, over the whole screen of the device's display. The display's
// mode never changes: every present scales the frame to the window.
#pragma once

#include "platform/d3d9/D3D9.h"

struct SDL_Window;

class DeviceWindow {
 public:
  DeviceWindow() = default;
  ~DeviceWindow();
  DeviceWindow(const DeviceWindow&) = delete;
  DeviceWindow& operator=(const DeviceWindow&) = delete;

  // `display` is the SDL display whose screen full screen covers.
  bool Open(HWND window, const D3DPRESENT_PARAMETERS& parameters, int display);
  // The swap interval of new present parameters; full screen covers the display.
  void Apply(const D3DPRESENT_PARAMETERS& parameters);
  // Makes the context current on the override window (or ours) and reports
  // its drawable size; false when the override is no window of ours.
  bool Target(HWND destWindowOverride, int* width, int* height);
  void Swap();
  // Makes the device's context current when another device's is.
  void MakeCurrent();
  HWND Handle() const { return handle_; }
  bool Ready() const { return context_ != nullptr; }

 private:
  void CoverDisplay();

  HWND handle_ = nullptr;
  int display_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Window* current_ = nullptr;
  bool ownWindow_ = false;
  void* context_ = nullptr;
};
