// The sky box's mesh: a box of 2000 x 1500 x 2000 units around the eye, six
// sides of two triangles each, in the side order Front, Back, Right, Left,
// Up, Down (the vertices lie Front, Back, Left, Right, Up, Down). The
// content tool paints the side pictures from the same corners, so the sides
// meet without seams.
#pragma once

#include "engine/render/MeshVertex.h"

struct SkyBoxMesh {
  enum Side { Front, Back, Right, Left, Up, Down, SideCount };
  static constexpr int VertexCount = 36;
  static constexpr int VerticesPerSide = 6;
  // The first vertex of each side, in side order.
  static constexpr int FirstVertex[SideCount] = {0, 6, 18, 12, 24, 30};

  static constexpr MeshVertex Vertices[VertexCount] = {
      // Front: z = +1000
      {-1000, -750, 1000, 0, 0, -1, 0xFFFFFFFF, 1, 1},
      {-1000, 750, 1000, 0, 0, -1, 0xFFFFFFFF, 1, 0},
      {1000, 750, 1000, 0, 0, -1, 0xFFFFFFFF, 0, 0},
      {1000, 750, 1000, 0, 0, -1, 0xFFFFFFFF, 0, 0},
      {1000, -750, 1000, 0, 0, -1, 0xFFFFFFFF, 0, 1},
      {-1000, -750, 1000, 0, 0, -1, 0xFFFFFFFF, 1, 1},
      // Back: z = -1000
      {-1000, 750, -1000, 0, 0, 1, 0xFFFFFFFF, 0, 0},
      {-1000, -750, -1000, 0, 0, 1, 0xFFFFFFFF, 0, 1},
      {1000, 750, -1000, 0, 0, 1, 0xFFFFFFFF, 1, 0},
      {1000, -750, -1000, 0, 0, 1, 0xFFFFFFFF, 1, 1},
      {1000, 750, -1000, 0, 0, 1, 0xFFFFFFFF, 1, 0},
      {-1000, -750, -1000, 0, 0, 1, 0xFFFFFFFF, 0, 1},
      // Left: x = -1000
      {-1000, -750, -1000, 1, 0, 0, 0xFFFFFFFF, 1, 1},
      {-1000, 750, -1000, 1, 0, 0, 0xFFFFFFFF, 1, 0},
      {-1000, 750, 1000, 1, 0, 0, 0xFFFFFFFF, 0, 0},
      {-1000, 750, 1000, 1, 0, 0, 0xFFFFFFFF, 0, 0},
      {-1000, -750, 1000, 1, 0, 0, 0xFFFFFFFF, 0, 1},
      {-1000, -750, -1000, 1, 0, 0, 0xFFFFFFFF, 1, 1},
      // Right: x = +1000
      {1000, 750, -1000, -1, 0, 0, 0xFFFFFFFF, 0, 0},
      {1000, -750, -1000, -1, 0, 0, 0xFFFFFFFF, 0, 1},
      {1000, 750, 1000, -1, 0, 0, 0xFFFFFFFF, 1, 0},
      {1000, 750, 1000, -1, 0, 0, 0xFFFFFFFF, 1, 0},
      {1000, -750, -1000, -1, 0, 0, 0xFFFFFFFF, 0, 1},
      {1000, -750, 1000, -1, 0, 0, 0xFFFFFFFF, 1, 1},
      // Up: y = +750
      {-1000, 750, -1000, 0, -1, 0, 0xFFFFFFFF, 0, 0},
      {1000, 750, -1000, 0, -1, 0, 0xFFFFFFFF, 0, 1},
      {1000, 750, 1000, 0, -1, 0, 0xFFFFFFFF, 1, 1},
      {1000, 750, 1000, 0, -1, 0, 0xFFFFFFFF, 1, 1},
      {-1000, 750, 1000, 0, -1, 0, 0xFFFFFFFF, 1, 0},
      {-1000, 750, -1000, 0, -1, 0, 0xFFFFFFFF, 0, 0},
      // Down: y = -750
      {1000, -750, -1000, 0, 1, 0, 0xFFFFFFFF, 1, 1},
      {-1000, -750, -1000, 0, 1, 0, 0xFFFFFFFF, 0, 1},
      {1000, -750, 1000, 0, 1, 0, 0xFFFFFFFF, 1, 0},
      {1000, -750, 1000, 0, 1, 0, 0xFFFFFFFF, 1, 0},
      {-1000, -750, -1000, 0, 1, 0, 0xFFFFFFFF, 0, 1},
      {-1000, -750, 1000, 0, 1, 0, 0xFFFFFFFF, 0, 0},
  };
};
