// One grid point of a Terrain: its texture layer, local position and the
// grey level and editor highlight of its vertex colour.
#pragma once

#include <cstdint>

struct LandCell {
  int32_t TextIndex = 1;
  float x = 0;
  float Height = 0;
  float z = 0;
  uint8_t shade = 255;
  // 0xFFFF00FF while the editor's brush is over the point.
  uint32_t highlight = 0xFFFFFFFF;
};
