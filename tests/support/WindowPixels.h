// What the X server shows: the pixels of a window (or of the whole root
// window) on $DISPLAY, grabbed with XGetImage, for tests that check what a
// user sees. No Xlib type here, so any test can include it before or after
// gtest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test {

struct WindowPixels {
  int width = 0, height = 0;
  // 0xFFRRGGBB, rows top first.
  std::vector<uint32_t> argb;
  uint32_t At(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
  bool Empty() const { return argb.empty(); }
};

// The whole of X11 window `window` (0: the root window) as the server holds
// it now; empty without a display or when the window is not viewable.
WindowPixels GrabWindowPixels(unsigned long window = 0);
// The first top-level window (a child of the root) titled exactly `title`
// (its WM_NAME, in Latin-1 or UTF-8); 0 when there is none.
unsigned long FindTopLevelWindow(const char* title);
// Asks the window to close as a window manager's close button does
// (WM_DELETE_WINDOW); false without a display or a window.
bool RequestWindowClose(unsigned long window);

}  // namespace test
