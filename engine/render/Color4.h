// A colour of four floats (1 = full) as the GUI and the flares keep it.
#pragma once

#include "platform/system/System.h"

struct Color4 {
  Color4() = default;
  Color4(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

  // Packs each channel times factor times 255, truncated, into an ARGB dword.
  // Channels are not clamped: the low eight bits of the product are kept, so
  // an over-bright 1.2 packs as 306 & 0xFF = 50.
  DWORD ToArgb(float factor) const;
  // The same packing with each channel kept to 0..255 instead (NaN packs 0),
  // for colours that may be pushed past full brightness.
  DWORD ToArgbClamped(float factor) const;

  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
};

// A channel already in byte units (0..255 for 0..1), truncated and kept to
// 0..255, so an over-bright value stays full instead of wrapping to dark; a
// value that is not a number gives 0.
DWORD ClampedColourByte(float value);
