// The layer's own record of every window class and window it made.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/window/Window.h"

struct SDL_Window;
struct _XDisplay;

struct WindowRecord {
  std::string className;
  std::string title;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  HCURSOR cursor = nullptr;
  SDL_Window* sdl = nullptr;
  _XDisplay* sdlDisplay = nullptr;
  unsigned long x11 = 0;
  bool ownX11Window = false;
};

class WindowTable {
 public:
  static WindowTable& Instance();
  // SDL's video subsystem, started once; false when no video driver works.
  static bool StartVideo();

  void AddClass(const WNDCLASSA& windowClass);
  const WNDCLASSA* FindClass(const std::string& name) const;

  HWND Add(WindowRecord* record);
  void Remove(HWND window);
  WindowRecord* Find(HWND window) const;
  HWND FindBySdlId(unsigned int sdlId) const;
  HWND FindByX11(unsigned long x11) const;
  const std::set<WindowRecord*>& All() const { return windows_; }

 private:
  std::map<std::string, WNDCLASSA> classes_;
  std::set<WindowRecord*> windows_;
};
