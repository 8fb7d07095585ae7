// The display settings in force.
#pragma once

#include <cstdint>

#include "platform/d3d9/D3D9.h"

struct VideoSettings {
  uint32_t width;
  uint32_t height;
  D3DFORMAT backBufferFormat;
  D3DFORMAT depthFormat;
  D3DMULTISAMPLE_TYPE multiSampleType;
  int windowed;  // 0 = full screen
  uint8_t bitCount;
  int brightness;  // percent, 100 = identity
};
