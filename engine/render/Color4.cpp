#include "engine/render/Color4.h"

#include <algorithm>
#include <cmath>

namespace {

// The low eight bits of the product truncated toward zero, as a two's
// complement int would keep them; defined for every float, huge or not.
DWORD PackChannel(float channel, float factor) {
  float product = std::trunc(channel * factor * 255.0f);
  if (!std::isfinite(product)) return 0;
  double wrapped = std::fmod(static_cast<double>(product), 256.0);
  if (wrapped < 0.0) wrapped += 256.0;
  return static_cast<DWORD>(wrapped);
}

}  // namespace

DWORD Color4::ToArgb(float factor) const {
  return PackChannel(a, factor) << 24 | PackChannel(r, factor) << 16 | PackChannel(g, factor) << 8 |
         PackChannel(b, factor);
}

DWORD Color4::ToArgbClamped(float factor) const {
  const float scale = factor * 255.0f;
  return ClampedColourByte(a * scale) << 24 | ClampedColourByte(r * scale) << 16 |
         ClampedColourByte(g * scale) << 8 | ClampedColourByte(b * scale);
}

DWORD ClampedColourByte(float value) {
  if (!(value > 0.0f)) return 0;
  return static_cast<DWORD>(std::min(value, 255.0f));
}
