// The window a device presents into and its OpenGL 4.5 compatibility
// context. A device made without a window gets a hidden one of its own.
// Full screen changes neither the window nor the display's mode: the frame
// is scaled into the window as it is.
#pragma once

#include "platform/d3d9/D3D9.h"

struct SDL_Window;

class DeviceWindow {
 public:
  DeviceWindow() = default;
  ~DeviceWindow();
  DeviceWindow(const DeviceWindow&) = delete;
  DeviceWindow& operator=(const DeviceWindow&) = delete;

  bool Open(HWND window, const D3DPRESENT_PARAMETERS& parameters);
  // The swap interval of new present parameters.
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
  HWND handle_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Window* current_ = nullptr;
  bool ownWindow_ = false;
  void* context_ = nullptr;
};
