// The triangles of a square grid of water vertices (vertex index side x i + j),
// as both water nodes index their patches: for each cell with corner b,
// (b, b + 1, b + side + 1) and (b, b + side + 1, b + side).
#pragma once

#include <cstdint>

struct WaterGrid {
  // 6 x (side - 1)^2 indices.
  static void TriangleIndices(int side, uint16_t* out) {
    for (int i = 0; i + 1 < side; ++i) {
      for (int k = 0; k + 1 < side; ++k) {
        const uint16_t b = uint16_t(side * i + k);
        const uint16_t next = uint16_t(b + side);
        const uint16_t list[6] = {b, uint16_t(b + 1), uint16_t(next + 1), b, uint16_t(next + 1), next};
        for (uint16_t index : list) *out++ = index;
      }
    }
  }
};
