// One grass layer: a picture, the tufts' height and width ranges, and a
// tuft count per terrain point (row by row, for the grid of densityNumX x
// densityNumZ points it was made for), drawn from one buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/TextureHandle.h"

struct GrassLayer {
  struct Chunk {
    int firstColumn = 0, firstRow = 0, columns = 0, rows = 0;
    int triangleCount = 0;
    int vertexBuffer = -1;
  };

  std::vector<int32_t> density;
  int densityNumX = 0, densityNumZ = 0;
  float MinWd = 1.0f;
  float MaxWd = 1.0f;
  float MinHgt = 1.5f;
  float MaxHgt = 1.5f;
  TextureHandle texture;
  std::vector<Chunk> chunks;
};
