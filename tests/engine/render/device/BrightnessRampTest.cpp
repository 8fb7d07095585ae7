/*
 * Checks the gamma ramp built from a brightness: exact entries at chosen settings, the identity at
 * 100, and entries that do not fall over a span wider than the configuration allows.
 * BuildBrightnessRamp is static, so no device is needed.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderDevice.h"

namespace {

TEST(BrightnessRamp, KnownBrightnessesGiveTheirEntries) {
  struct Case {
    int brightness;
    WORD first, middle, last;
  };
  // Up to 100 the ramp starts at 0 and grows steeper, from 76 per entry at 10 to 256 at 100. Above
  // 100 it hangs from the top value instead: at 200, entry 0 is 65355 - 106 * 255 = 38325.
  const Case cases[] = {
      {100, 0, 128 * 256, 255 * 256},
      {200, 38325, 65355 - 106 * 127, 65355},
      {10, 0, 76 * 128, 76 * 255},
      {150, 65355 - 181 * 255, 65355 - 181 * 127, 65355},
      // Beyond the configuration's 10..200 the ramp would wrap; it is clamped.
      {400, 38325, 65355 - 106 * 127, 65355},
      {-100, 0, 76 * 128, 76 * 255},
  };
  for (const Case& c : cases) {
    D3DGAMMARAMP ramp;
    RenderDevice::BuildBrightnessRamp(c.brightness, ramp);
    EXPECT_EQ(c.first, ramp.red[0]) << c.brightness;
    EXPECT_EQ(c.middle, ramp.green[128]) << c.brightness;
    EXPECT_EQ(c.last, ramp.blue[255]) << c.brightness;
  }
}

TEST(BrightnessRamp, HundredIsTheIdentityOnAllChannels) {
  D3DGAMMARAMP ramp;
  RenderDevice::BuildBrightnessRamp(100, ramp);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(i * 256, ramp.red[i]);
    ASSERT_EQ(i * 256, ramp.green[i]);
    ASSERT_EQ(i * 256, ramp.blue[i]);
  }
}

TEST(BrightnessRamp, EveryClampedRampRisesMonotonically) {
  for (int b = -50; b <= 400; b += 5) {
    D3DGAMMARAMP ramp;
    RenderDevice::BuildBrightnessRamp(b, ramp);
    for (int i = 1; i < 256; ++i)
      ASSERT_LE(ramp.red[i - 1], ramp.red[i]) << "brightness " << b << " entry " << i;
  }
}

}  // namespace
