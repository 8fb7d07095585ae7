// The 2D clock over the frame: its 4:3 backdrop with the mirrored side
// bars, and a hand turned to the hour, read back on the offscreen device.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "nodes/logic/Clock2D.h"
#include "tests/support/ScreenNodeDevice.h"
#include "tests/support/TestSupport.h"

namespace {

const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

class Clock2DTest : public test::ScreenNodeDevice {
 protected:
  // Each test starts the screen of its own shape.
  void SetUp() override {}
  void TearDown() override {
    SetLocalClockOverride(nullptr);
    ScreenNodeDevice::TearDown();
  }

  // The screen with the backdrop, side and hand pictures in the working folder.
  void StartClockScreen(UINT width, UINT height) {
    StartScreen(width, height);
    test::WriteFile("Back.bmp", SolidBmp(8, 8, 0, 255, 0));
    test::WriteFile("Sides.bmp", SplitBmp(0xFF0000, 0x0000FF, false));
    test::WriteFile("Hand.bmp", SplitBmp(0xFFFFFF, 0x000000, true));
  }

  // An 8 x 8 picture: the first colour on the left (or top) half.
  static std::string SplitBmp(uint32_t first, uint32_t second, bool topAndBottom) {
    std::string file = SolidBmp(8, 8, 0, 0, 0);
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const int fromTop = 7 - row;  // rows are stored bottom-up
        const bool firstHalf = topAndBottom ? fromTop < 4 : column < 4;
        const uint32_t colour = firstHalf ? first : second;
        const size_t at = 54 + row * 24 + column * 3;
        file[at] = static_cast<char>(colour & 0xFF);
        file[at + 1] = static_cast<char>((colour >> 8) & 0xFF);
        file[at + 2] = static_cast<char>((colour >> 16) & 0xFF);
      }
    }
    return file;
  }

  static void Name(FileParam& file, const char* name) {
    snprintf(file.fileName, sizeof file.fileName, "%s", name);
    snprintf(file.folder, sizeof file.folder, "%s", "./");
  }

  std::vector<uint32_t> Frame(Clock2D* clock) {
    BeginFrame(0xFF000000);
    clock->Render(0.0f, Clock2D::RenderLevel);
    return EndFrame();
  }

  // The backdrop and its side bars (with or without a tiled picture) on a
  // screen of that shape: the colours near the left edge, in the middle and
  // near the right edge.
  void ExpectBackdrop(UINT width, UINT height, float share, uint32_t left, uint32_t middle, uint32_t right,
                      bool tiled = true) {
    StartClockScreen(width, height);
    Clock2D* clock = Make<Clock2D>();
    Name(clock->Back_Tex, "Back.bmp");
    if (tiled) Name(clock->Tiled_Back_Tex, "Sides.bmp");
    clock->ApplyProperties();
    EXPECT_FLOAT_EQ(share, Clock2D::FourByThreeShare());
    const std::vector<uint32_t> frame = Frame(clock);
    EXPECT_EQ(left, At(frame, 4, 36) & 0xFFFFFF);
    EXPECT_EQ(middle, At(frame, width / 2, 10) & 0xFFFFFF);
    EXPECT_EQ(right, At(frame, width - 4, 36) & 0xFFFFFF);
    DWORD addressing = 0;
    g_RenderDevice.device->GetSamplerState(0, D3DSAMP_ADDRESSU, &addressing);
    EXPECT_EQ(DWORD(D3DTADDRESS_WRAP), addressing) << "addressing back to wrap";
  }
};

}  // namespace

// The backdrop covers the middle 75 % and each bar shows the tiled picture
// mirrored: the bar meeting the backdrop's right edge begins with the
// picture's right half.
TEST_F(Clock2DTest, OnSixteenByNineTheSideBarsShowTheTiledPictureMirrored) {
  ExpectBackdrop(128, 72, 0.75f, kRed, kGreen, kBlue);
}

// Without a tiled picture the bars are drawn untextured: white.
TEST_F(Clock2DTest, WithOnlyTheBackdropTheSideBarsAreWhite) {
  ExpectBackdrop(128, 72, 0.75f, kWhite, kGreen, kWhite, false);
}

// The side bars lie off screen.
TEST_F(Clock2DTest, OnFourByThreeTheBackdropFillsTheScreen) {
  ExpectBackdrop(96, 72, 1.0f, kGreen, kGreen, kGreen);
}

// At 15:00 the hour hand, a picture pointing up (white over black), points
// to the right of its centre; a missing backdrop leaves the frame as it was.
TEST_F(Clock2DTest, TheHourHandTurnsToTheHour) {
  StartClockScreen(128, 72);
  Clock2D* clock = Make<Clock2D>();
  Name(clock->Hour_Tex, "Hand.bmp");
  clock->ApplyProperties();
  const LocalClockMoment moment = {2024, 6, 1, 15, 0, 0};
  SetLocalClockOverride(&moment);
  const std::vector<uint32_t> frame = Frame(clock);
  EXPECT_EQ(kWhite, At(frame, 70, 36) & 0xFFFFFF);
  EXPECT_EQ(kBlack, At(frame, 58, 36) & 0xFFFFFF);
  EXPECT_EQ(kBlack, At(frame, 4, 36) & 0xFFFFFF) << "no backdrop drawn";
}
