// The layer's own connection to the X server: foreign (preview parent)
// windows, the child windows made inside them, window properties and the
// search for top-level windows of any process.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/window/Window.h"

class X11Connection {
 public:
  static X11Connection& Instance();
  // Null without an X display.
  Display* Get();

  bool WindowExists(unsigned long window);
  // The client area (origin 0, 0) and the window's place on the screen.
  bool Geometry(unsigned long window, RECT* client, RECT* screen);
  // The pointer's place on the screen; false without a display.
  bool Pointer(int* x, int* y);
  unsigned long CreateChild(unsigned long parent, const RECT& rect, bool visible);
  void Destroy(unsigned long window);
  // Marks a top-level window of ours with its window class.
  void SetClassProperty(unsigned long window, const std::string& className);
  // A top-level window (or the client inside a window manager's frame) with
  // that class (when given) and that title (when given); 0 when none.
  unsigned long FindTopLevel(const char* className, const char* title);
  bool NextEvent(XEvent* event);

 private:
  bool Matches(unsigned long window, const char* className, const char* title);
  bool ReadTextProperty(unsigned long window, const char* name, std::string* text);
  bool Trapped(bool status);

  Display* display_ = nullptr;
  bool opened_ = false;
};
