// Digits and the few capitals the pictures need, drawn as strokes in the
// manner of a seven-segment display.
#pragma once

#include "tools/hudtextures/Canvas.h"

class StrokeFont {
 public:
  // The glyph filling the box; an unknown character draws nothing.
  static void DrawGlyph(Canvas& canvas, char glyph, float x, float y, float width, float height, float stroke,
                        Rgba colour);
  // The characters side by side across the box, a quarter of each place left free.
  static void DrawText(Canvas& canvas, const char* text, float x, float y, float width, float height,
                       float stroke, Rgba colour);
};
