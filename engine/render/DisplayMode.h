// One full-screen mode an adapter offers, refresh rates aside.
#pragma once

#include <cstdint>

#include "platform/d3d9/D3D9.h"

struct DisplayMode {
  uint32_t width;
  uint32_t height;
  D3DFORMAT format;

  // 32 for the 8-bit-per-channel formats, 16 for anything else.
  static uint8_t BitCountOf(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 ? 32 : 16;
  }
  uint8_t BitCount() const { return BitCountOf(format); }
};

// Orders modes by ascending width, then ascending height.
inline bool CompareDisplayModes(const DisplayMode& a, const DisplayMode& b) {
  if (a.width != b.width) return a.width < b.width;
  return a.height < b.height;
}
