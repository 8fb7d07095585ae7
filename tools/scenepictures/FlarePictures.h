// The lens-flare pictures of the sun and the flares: white with alpha, so
// the vertex colours tint them.
#pragma once

#include "tools/hudtextures/Canvas.h"

class FlarePictures {
 public:
  static const int kSize = 128;

  // A soft glow, bright at the centre and fading out to the rim, with faint rays.
  static Canvas Corona();
  // A thin circle over a faint disc.
  static Canvas Circle();
  // A broad soft ring, open in the middle.
  static Canvas RingA();
};
