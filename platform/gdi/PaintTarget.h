// For other platform folders: a surface that is not an X11 window (a dialog)
// receives what its WM_PAINT drew.
#pragma once

#include <cstdint>

#include "platform/window/Window.h"

class PaintTarget {
 public:
  virtual ~PaintTarget() = default;
  virtual bool ClientSize(int* width, int* height) const = 0;
  // Premultiplied ARGB, one 32-bit value per pixel, rows top to bottom.
  virtual void Present(const uint32_t* pixels, int width, int height) = 0;
};

// Null removes the window's target.
void SetPaintTarget(HWND window, PaintTarget* target);
