// One light of the frame as the light nodes hand it over.
#pragma once

struct LightRecord {
  float r, g, b, a;
  float positionX, positionY, positionZ;
  float directionX, directionY, directionZ;
  float range;
  float reserved;   // the light nodes pass 0
  float reserved2;  // never stored by the light lists
};

static_assert(sizeof(LightRecord) == 13 * 4, "LightRecord is 13 32-bit fields");
