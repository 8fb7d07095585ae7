// An image file decoded to A8R8G8B8: its information and the levels it
// holds (rows top first). A cube file keeps its first face, a volume file
// the first slice of its top level.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3dx9/D3DX9Tex.h"

struct DecodedImage {
  struct Level {
    UINT width, height;
    std::vector<uint32_t> texels;
  };
  D3DXIMAGE_INFO info;
  std::vector<Level> levels;
};
