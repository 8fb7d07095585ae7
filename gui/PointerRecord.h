// The mouse pointer as the tools hand it to the GUI each frame: as fractions
// 0..1 of the window (y downwards) and in pixels.
#pragma once

struct PointerRecord {
  float x = 0.0f;
  float y = 0.0f;
  float pixelX = 0.0f;
  float pixelY = 0.0f;
};
