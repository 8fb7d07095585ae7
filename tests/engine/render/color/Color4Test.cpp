/*
 * Pins down how Color4 starts and how it multiplies its channels by a factor and packs them into a
 * 0xAARRGGBB value. One packing wraps channels that leave the byte range, the other clamps them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/Color4.h"

TEST(Color4, StartsFullWhite) {
  Color4 color;
  EXPECT_EQ(color.r, 1.0f);
  EXPECT_EQ(color.g, 1.0f);
  EXPECT_EQ(color.b, 1.0f);
  EXPECT_EQ(color.a, 1.0f);
  EXPECT_EQ(color.ToArgb(1.0f), 0xFFFFFFFFul);
}

// Over-bright channels keep their low eight bits: the flares rely on the
// packing exactly as it always was.
TEST(Color4, PacksTruncatedChannelsModulo256AsArgb) {
  const float infinity = std::numeric_limits<float>::infinity();
  struct Case {
    Color4 color;
    float factor;
    DWORD expected;
  };
  // The factor scales alpha too: 0.5 turns 255 into 127, or 7F. A red of 1.2 gives 306, and 306 -
  // 256 = 50, or 32 in hex. A red of -0.5 gives -127 after truncation, whose low byte is 81.
  const Case cases[] = {
      {Color4(1.0f, 0.5f, 0.0f, 1.0f), 1.0f, 0xFFFF7F00ul},
      {Color4(1.0f, 0.5f, 0.0f, 1.0f), 0.5f, 0x7F7F3F00ul},
      {Color4(0.1f, 0.2f, 0.3f, 0.4f), 1.0f, 0x6619334Cul},
      {Color4(1.2f, 0.0f, 0.0f, 1.0f), 1.0f, 0xFF320000ul},
      {Color4(1.0f, 1.0f, 1.0f, 1.0f), 2.0f, 0xFEFEFEFEul},
      {Color4(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, 0x00000000ul},
      {Color4(-0.5f, 0.0f, 0.0f, 1.0f), 1.0f, 0xFF810000ul},
      {Color4(1e30f, infinity, 0.0f, 1.0f), 1.0f, 0xFF000000ul},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.color.ToArgb(c.factor), c.expected) << std::hex << c.color.r << " " << c.color.g << " "
                                                    << c.color.b << " " << c.color.a << " x" << c.factor;
  }
}

// The clamped packing keeps an over-bright flare white instead of wrapping
// it dark; below 0 and NaN give 0.
TEST(Color4, ClampedPackingKeepsEachChannelWithinAByte) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Color4 color;
    float factor;
    DWORD expected;
  };
  // In the third case red and green pass 255 and stop at FF, while blue stays in range: 0.2156863
  // x 2 x 255 = 110, or 6E.
  const Case cases[] = {
      {Color4(1.0f, 0.5f, 0.0f, 1.0f), 1.0f, 0xFFFF7F00ul},
      {Color4(1.0f, 1.0f, 1.0f, 1.0f), 2.0f, 0xFFFFFFFFul},
      {Color4(0.9019608f, 0.7058824f, 0.2156863f, 1.0f), 2.0f, 0xFFFFFF6Eul},
      {Color4(-0.5f, nan, 0.25f, 1.0f), 1.0f, 0xFF00003Ful},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.color.ToArgbClamped(c.factor), c.expected) << std::hex << c.expected;
}
