// Writes DDS files: the levels of a 2D image, of the six faces of a cube or
// of a volume, in the texture's own format, for the uncompressed formats
// DdsReader reads (A8R8G8B8, X8R8G8B8, R5G6B5, A1R5G5B5, X1R5G5B5, L8, L16).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9Tex.h"

class DdsWriter {
 public:
  struct Level {
    UINT width, height;
    // Rows top first (slices front first), width times the texel size each, no padding.
    std::vector<uint8_t> bytes;
    UINT depth = 1;
  };
  enum Kind { k2D, kCube, kVolume };
  static bool CanWrite(D3DFORMAT format);
  // The whole file; empty for a format it cannot write or no levels. A
  // cube's levels run face by face (+X, -X, +Y, -Y, +Z, -Z), each face with
  // its whole chain.
  static std::string Write(D3DFORMAT format, const std::vector<Level>& levels, Kind kind = k2D);
};
