// The platform marking the demo projects onto the ocean: a landing circle
// with a cross and corner ticks in light paint, transparent around it.
#pragma once

#include "tools/hudtextures/Canvas.h"

class MarkingPainter {
 public:
  static Canvas PlatformMarking(int size);
};
