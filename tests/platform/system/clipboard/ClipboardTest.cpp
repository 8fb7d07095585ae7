/*
 * Sends text through the clipboard functions on a real X11 display and reads it back into buffers
 * of several sizes. SDL's video part must be running first, so the fixture starts it before each
 * test and shuts it down after.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/system/System.h"

namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(ClipboardTest, TextRoundTripsAndReadsAreBounded) {
  ASSERT_TRUE(WriteClipboardText("pasted text"));
  char whole[64];
  ASSERT_TRUE(ReadClipboardText(whole, sizeof whole));
  EXPECT_STREQ(whole, "pasted text");
  // Seven bytes leave room for six characters and the terminator.
  char small[7];
  ASSERT_TRUE(ReadClipboardText(small, sizeof small));
  EXPECT_STREQ(small, "pasted");
}

TEST_F(ClipboardTest, LongTextIsCutToTheBuffer) {
  std::string text(5000, 'x');
  ASSERT_TRUE(WriteClipboardText(text.c_str()));
  char buffer[512];
  ASSERT_TRUE(ReadClipboardText(buffer, sizeof buffer));
  EXPECT_EQ(std::string(buffer), std::string(511, 'x'));
}

}  // namespace
