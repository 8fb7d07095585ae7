// Writes DDS files: levels of one 2D image in the texture's own format, for
// the uncompressed formats DdsReader reads (A8R8G8B8, X8R8G8B8, R5G6B5,
// A1R5G5B5, X1R5G5B5, L8, L16).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9Tex.h"

class DdsWriter {
 public:
  struct Level {
    UINT width, height;
    // Rows top first, width times the texel size each, no padding.
    std::vector<uint8_t> bytes;
  };
  static bool CanWrite(D3DFORMAT format);
  // The whole file; empty for a format it cannot write or no levels.
  static std::string Write(D3DFORMAT format, const std::vector<Level>& levels);
};
