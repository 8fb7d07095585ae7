// The desktop picture read from a private X server whose root window the
// test paints in four colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/TextureManager.h"
#include "platform/window/DesktopCapture.h"
#include "tests/engine/render/texture/TextureTestSupport.h"
#include "tests/engine/render/texture/capture/PaintedRoot.h"

namespace {

// Compares captures with the colours PaintedRoot leaves on the root window, first as raw pixels,
// then as a texture drawn to the offscreen device and read back. Each painted test builds its
// PaintedRoot before capturing and stops if no display opened. The last test expects failure when
// DISPLAY names no server.
const unsigned long* const kColours = PaintedRoot::Colours;

TEST(DesktopCapture, ReadsTheRootWindowsPixels) {
  PaintedRoot root;
  ASSERT_TRUE(root.Ready()) << "the test runs with its own X server";
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(ReadRootWindowPixels(0, 0, &width, &height, &pixels));
  EXPECT_EQ(width, root.Width());
  EXPECT_EQ(height, root.Height());
  ASSERT_EQ(pixels.size(), size_t(width) * height);
  for (int i = 0; i < 4; ++i) {
    // Samples each quadrant's centre, clear of the borders; at 640 by 480, i = 3 gives x = 320 +
    // 160 and y = 240 + 120.
    int x = (i % 2) * width / 2 + width / 4, y = (i / 2) * height / 2 + height / 4;
    EXPECT_EQ(pixels[size_t(y) * width + x], kColours[i]) << "quadrant " << i;
  }
  // Non-zero sizes set the result's size, where zeros above gave the root's own.
  ASSERT_TRUE(ReadRootWindowPixels(100, 50, &width, &height, &pixels));
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 50);
  EXPECT_EQ(pixels[0], kColours[0]);
}

struct DesktopTexture : texture_test::TextureDevice {};

TEST_F(DesktopTexture, TheCapturedDesktopIsTheScreenTexture) {
  PaintedRoot root;
  ASSERT_TRUE(root.Ready());
  textures->CaptureDesktop();
  ASSERT_NE(textures->desktopBitmap, nullptr);
  std::vector<uint8_t> dib = BitmapToDib(textures->desktopBitmap);
  ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
  TextureHandle screen = textures->LoadScreenCapture();
  ASSERT_GE(screen.index, 0);
  EXPECT_STREQ(screen.name, "Screen");
  EXPECT_NE(textures->LoadScreenCapture().index, screen.index) << "a new slot each time";
  // QuadrantCentres masks off alpha, so the values compare directly with the 24-bit colours.
  std::vector<uint32_t> centres = QuadrantCentres(Show(screen));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(centres[i], kColours[i]) << "quadrant " << i;
}

TEST(DesktopCapture, FailsCleanlyWithoutADisplay) {
  setenv("DISPLAY", ":9999", 1);
  int width = -1, height = -1;
  std::vector<uint32_t> pixels;
  EXPECT_FALSE(ReadRootWindowPixels(0, 0, &width, &height, &pixels));
  EXPECT_EQ(CaptureDesktopBitmap(), nullptr);
  EXPECT_TRUE(pixels.empty());
}

}  // namespace
