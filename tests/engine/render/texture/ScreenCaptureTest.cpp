/*
 * Turns desktop pictures into textures and checks what comes back when there is no picture. The
 * tests pass a small bitmap straight to the texture manager, or take the display away before
 * capturing, then look at the handle, the drawn result and the log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/TextureManager.h"
#include "tests/engine/render/texture/TextureTestSupport.h"

namespace {

using ScreenCaptureTest = texture_test::TextureDevice;

// The top byte is zero because the centres read back are compared with these values as a whole.
const uint32_t kColours[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00FFFFFFu};

TEST_F(ScreenCaptureTest, ABitmapBecomesANewScreenTextureEachTime) {
  std::vector<uint32_t> pixels = texture_test::Quadrants(4, kColours);
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, pixels.data());
  ASSERT_NE(bitmap, nullptr);
  TextureHandle first = textures->LoadFromBitmap(bitmap);
  TextureHandle second = textures->LoadFromBitmap(bitmap);
  // The bitmap is gone before Show draws, so the colours can only come from pixels the texture
  // holds itself.
  DeleteObject(bitmap);
  ASSERT_GE(first.index, 0);
  EXPECT_NE(second.index, first.index);
  EXPECT_STREQ(first.name, "Screen");
  EXPECT_STREQ(first.folder, "");
  std::vector<uint32_t> centres = QuadrantCentres(Show(first));
  EXPECT_EQ(centres, std::vector<uint32_t>(kColours, kColours + 4));
}

TEST_F(ScreenCaptureTest, WithoutAPictureScreenIsTheEmptyHandle) {
  TextureHandle missing = textures->LoadFromBitmap(nullptr);
  EXPECT_STREQ(missing.name, "none");
  EXPECT_EQ(missing.index, -1);
  EXPECT_EQ(textures->LoadScreenCapture().index, -1) << "nothing captured";
  EXPECT_NE(TakeLog().find("Texture Screen not loaded"), std::string::npos);
}

TEST_F(ScreenCaptureTest, WithoutADisplayNothingIsCaptured) {
  // This has to precede the capture, which then leaves desktopBitmap null and makes the load
  // return the empty handle.
  unsetenv("DISPLAY");
  textures->CaptureDesktop();
  EXPECT_EQ(textures->desktopBitmap, nullptr);
  TextureHandle screen = textures->LoadScreenCapture();
  EXPECT_EQ(screen.index, -1);
  EXPECT_STREQ(screen.name, "none");
  std::string log = TakeLog();
  EXPECT_NE(log.find("The desktop picture could not be taken: no display"), std::string::npos) << log;
}

}  // namespace
