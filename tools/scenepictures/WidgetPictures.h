// The pictures of the screen widgets: the 2D clock's backdrop and side
// bars, the message words and the day counter's backdrop and digit strip.
#pragma once

#include "tools/hudtextures/Canvas.h"

class WidgetPictures {
 public:
  // The 4:3 backdrop, clear but for a dial centred at (dialX, dialY) of the
  // picture, its radius `dialRadius` of the picture's height.
  static Canvas ClockBackdrop(float dialX, float dialY, float dialRadius);
  // The side bars: clear but for a thin rule along the edge that meets the backdrop.
  static Canvas ClockSides();
  // A word in glowing capitals on a clear ground.
  static Canvas Word(const char* word);
  // The counter's panel with "DAYS" under room for three digits.
  static Canvas CounterBackdrop();
  // The digits 0 to 9 side by side in equal cells.
  static Canvas DigitStrip();
};
