// An axis-aligned box. The maximum comes before the minimum on each axis:
// stored boxes and every producer and consumer use this order.
#pragma once

struct BoundingBox {
  float maxX, minX;
  float maxY, minY;
  float maxZ, minZ;
};
