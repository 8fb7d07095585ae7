// The water pictures: the frames of the animated "Water.ifl" (tileable, and
// the last frame leads back into the first), the Fresnel ramp and the
// ocean's bump picture.
#pragma once

#include <string>

#include "tools/hudtextures/Canvas.h"

class WaterPainter {
 public:
  static constexpr int FrameCount = 8;
  static constexpr float FrameSeconds = 0.12f;

  // Frame `frame` of the loop.
  static Canvas Frame(int frame, int size);
  // The frame's file name: "water<frame>.jpg".
  static std::string FrameName(int frame);
  // The .ifl list of every frame with its seconds, lines ending in CR LF.
  static std::string FrameList();
  // Reflectance from straight down (left, dark) to grazing (right, white).
  static Canvas FresnelRamp(int width, int height);
  // The first frame's waves as grey heights, tileable.
  static Canvas Bump(int size);
};
