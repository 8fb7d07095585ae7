// One key of a recorded camera path ("ecm" file): 36 bytes, little-endian.
#pragma once

#include <cstdint>

struct CameraPathKey {
  int32_t time;  // milliseconds
  float fov;     // radians
  float x, y, z;
  float qx, qy, qz, qw;
};

static_assert(sizeof(CameraPathKey) == 36, "CameraPathKey is 36 bytes");
