/*
 * Fills four rectangles of half the display's width and height, over child windows too; without a
 * display nothing is drawn and both sizes stay zero.
 */
#include "tests/engine/render/texture/capture/PaintedRoot.h"

#include <X11/Xlib.h>

PaintedRoot::PaintedRoot() : display_(XOpenDisplay(nullptr)) {
  if (!display_) return;
  int screen = DefaultScreen(display_);
  width_ = DisplayWidth(display_, screen);
  height_ = DisplayHeight(display_, screen);
  Window root = RootWindow(display_, screen);
  GC gc = XCreateGC(display_, root, 0, nullptr);
  XSetSubwindowMode(display_, gc, IncludeInferiors);
  for (int i = 0; i < 4; ++i) {
    XSetForeground(display_, gc, Colours[i]);
    XFillRectangle(display_, root, gc, (i % 2) * width_ / 2, (i / 2) * height_ / 2, width_ / 2, height_ / 2);
  }
  XFreeGC(display_, gc);
  // Waits until the server has handled the fills, so a capture on another connection sees them.
  XSync(display_, False);
}

PaintedRoot::~PaintedRoot() {
  if (display_) XCloseDisplay(display_);
}
