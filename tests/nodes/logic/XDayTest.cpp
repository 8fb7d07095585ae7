// The day counter: the calendar days to the next such day and month, and
// the digits cut from the strip, read back on the offscreen device.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "nodes/logic/XDay.h"
#include "tests/support/ScreenNodeDevice.h"
#include "tests/support/TestSupport.h"

namespace {

// The strip's ten colours, digit k in column k.
const uint32_t kDigitColours[10] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF,
                                    0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000};

// Renders into a 256 by 192 screen, a quarter of 1024 by 768 in each direction.
class XDayTest : public test::ScreenNodeDevice {
 protected:
  void SetUp() override { StartScreen(256, 192); }
  void TearDown() override {
    // The override points at a moment owned by the test, so it must not outlast it.
    SetLocalClockOverride(nullptr);
    ScreenNodeDevice::TearDown();
  }

  // Ten cells side by side, digit k's cell in its own colour.
  static std::string DigitStripBmp() {
    // A row takes 10 * 16 * 3 = 480 bytes, a multiple of four, so the bitmap needs no padding
    // between rows.
    const int cell = 16, height = 4, rowBytes = 10 * cell * 3;
    std::string file = SolidBmp(10 * cell, height, 0, 0, 0);
    for (int row = 0; row < height; ++row) {
      for (int x = 0; x < 10 * cell; ++x) {
        const uint32_t colour = kDigitColours[x / cell];
        // Pixel data starts after the 54 header bytes, and a pixel is stored as blue, green, red.
        // The rows are alike, so their bottom-up order makes no difference.
        const size_t at = 54 + row * rowBytes + x * 3;
        file[at] = static_cast<char>(colour & 0xFF);
        file[at + 1] = static_cast<char>((colour >> 8) & 0xFF);
        file[at + 2] = static_cast<char>(colour >> 16);
      }
    }
    return file;
  }
};

}  // namespace

// Today is written month/day/year. A date already past counts to next year: from December 24 to
// December 20 is 361 days. Days and months outside the calendar run on, so April 31 is May 1, day
// 0 of January is December 31 and month 13 is next January. The result stays within 0 and 999 even
// for extreme values.
TEST(XDayCount, CalendarDaysToTheNextSuchDay) {
  struct Case {
    const char* today;
    int day, month;
    int days;
  } cases[] = {
      {"12/20/24", 24, 12, 4},       {"12/24/24", 20, 12, 361},   {"12/31/24", 1, 1, 1},
      {"12/24/24", 1, 1, 8},         {"02/20/23", 1, 3, 9},       {"02/20/24", 1, 3, 10},
      {"06/15/25", 15, 6, 0},        {"04/29/25", 31, 4, 2},      {"03/01/25", 29, 2, 0},
      {"06/15/25", 0, 1, 199},       {"01/10/25", 32, 1, 22},     {"06/15/25", 1, 13, 200},
      {"06/15/25", INT_MAX, 1, 999}, {"06/15/25", INT_MIN, 1, 0}, {"06/15/25", 1, INT_MIN, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.days, XDay::DaysLeft(c.today, c.day, c.month)) << c.today << " " << c.day << "/" << c.month;
}

// Leading places are -1, meaning not drawn, but a zero inside or at the end is kept: 105 gives 1,
// 0, 5, and a count of 0 still shows one digit.
TEST(XDayCount, TheDigitsDrawnAndTheirPlaces) {
  struct Case {
    int count;
    int digits[3];
  } cases[] = {{4, {-1, -1, 4}}, {42, {-1, 4, 2}}, {105, {1, 0, 5}},
               {0, {-1, -1, 0}}, {10, {-1, 1, 0}}, {999, {9, 9, 9}}};
  for (const Case& c : cases) {
    int digits[3];
    XDay::DigitsOf(c.count, digits);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.digits[i], digits[i]) << c.count << " place " << i;
  }
}

// Each place's quad shows its digit's column of the strip over the backdrop.
TEST_F(XDayTest, TheCountsDigitsAreCutFromTheStrip) {
  test::WriteFile("Digits.bmp", DigitStripBmp());
  test::WriteFile("Back.bmp", SolidBmp(8, 8, 255, 255, 255));
  XDay* counter = Make<XDay>();
  snprintf(counter->DigitTexture.fileName, sizeof counter->DigitTexture.fileName, "%s", "Digits.bmp");
  snprintf(counter->BackTexture.fileName, sizeof counter->BackTexture.fileName, "%s", "Back.bmp");
  snprintf(counter->DigitTexture.folder, sizeof counter->DigitTexture.folder, "%s", "./");
  snprintf(counter->BackTexture.folder, sizeof counter->BackTexture.folder, "%s", "./");
  counter->ApplyProperties();
  SetPlaying(true);
  // The counts are 74 from October 20 to January 2 (11 + 30 + 31 + 2), then 4, then 105 from
  // January 1 to April 16.
  struct Case {
    LocalClockMoment today;
    int day, month;
    int digits[3];
  } cases[] = {
      {{2024, 10, 20, 12, 0, 0}, 2, 1, {-1, 7, 4}},
      {{2024, 12, 20, 12, 0, 0}, 24, 12, {-1, -1, 4}},
      {{2025, 1, 1, 12, 0, 0}, 16, 4, {1, 0, 5}},
  };
  for (const Case& c : cases) {
    SetLocalClockOverride(&c.today);
    counter->day = c.day;
    counter->month = c.month;
    BeginFrame(0xFF000000);
    counter->Render(0.0f, XDay::RenderLevel);
    const std::vector<uint32_t> frame = EndFrame();
    // The sample row is 65 units above the bottom of a 768-unit screen, which comes to row 175 of
    // 192. The places are 50 units apart, so the columns sampled are 8, 21 and 33.
    const UINT y = static_cast<UINT>((1.0f - 100.0f / 768 + 35.0f / 768) * 192);
    for (int place = 0; place < 3; ++place) {
      const UINT x = static_cast<UINT>((place * 50.0f + 35.0f) / 1024 * 256);
      // An undrawn place must show the white backdrop; the frame was cleared to black, so white
      // also proves that the backdrop was drawn.
      const uint32_t expected = c.digits[place] < 0 ? 0xFFFFFF : kDigitColours[c.digits[place]];
      EXPECT_EQ(expected, At(frame, x, y) & 0xFFFFFF) << c.day << "/" << c.month << " place " << place;
    }
  }
}
