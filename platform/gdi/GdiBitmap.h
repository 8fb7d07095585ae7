// What an HBITMAP points at: one plane of 32-bit XRGB pixels, rows top to
// bottom, as the screen keeps them.
#pragma once

#include <cstdint>
#include <vector>

struct GdiBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
