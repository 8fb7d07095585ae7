// The triangles of one texture layer in a terrain chunk: opaque ones from
// vertex 0, blended ones from blendedStart, both in the layer's buffer,
// drawn through its indices (run 0 the opaque ones, run 1 the blended).
#pragma once

#include "nodes/landscape/TerraIndexList.h"

struct TerraLayerSlot {
  int solidCount = 0;
  int blendedCount = 0;
  // BufferManager vertex-buffer handle, -1 before it is created.
  int buffer = -1;
  // The first vertex of the blended triangles: right after the solid ones.
  int blendedStart = 0;
  TerraIndexList indices;
};
