// One quad of a lens flare as it is written to the screen, in fractions of
// the viewport (y growing downward).
#pragma once

#include "platform/d3d9/D3DTypes.h"

struct FlareQuad {
  float x, y, width, height;
  D3DCOLOR colour;
  // The node's texture slot.
  int texture;
};
