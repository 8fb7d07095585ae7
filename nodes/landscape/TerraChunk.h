// A rectangle of terrain quads drawn together: a buffer per texture layer
// and one base buffer of every triangle, each drawn through its indices.
#pragma once

#include "engine/render/BoundingBox.h"
#include "nodes/landscape/TerraLayerSlot.h"

struct TerraChunk {
  static constexpr int LayerSlots = 35;

  int firstColumn = 0;
  int firstRow = 0;
  int columns = 0;
  int rows = 0;
  BoundingBox bounds = {0, 0, 0, 0, 0, 0};
  TerraLayerSlot layers[LayerSlots];
  int baseCount = 0;
  int baseBuffer = -1;
  TerraIndexList baseIndices;
};
