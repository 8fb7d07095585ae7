// An image file decoded to A8R8G8B8: its information and the levels it
// holds (rows top first; a volume level holds its slices front first). A
// cube file keeps its first face in `levels` and the other five, in the
// order -X, +Y, -Y, +Z, -Z, in `otherFaces`.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3dx9/D3DX9Tex.h"

struct DecodedImage {
  struct Level {
    UINT width, height;
    std::vector<uint32_t> texels;
    UINT depth = 1;
  };
  D3DXIMAGE_INFO info;
  std::vector<Level> levels;
  std::vector<std::vector<Level>> otherFaces;

  // The levels of face 0..5 of a cube file; face 0 of any other.
  const std::vector<Level>& Face(UINT face) const { return face == 0 ? levels : otherFaces[face - 1]; }
};
