/*
 * Checks the quads HudLayout appends for the clock and the frame rate, with no device or texture
 * needed. Numeric quads are turned back into glyphs from their texture rectangle and into places
 * from their x, so the tests can compare readable text; the dial is checked by its hand angles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saver/HudLayout.h"

namespace {

// The glyph index a digits-strip quad shows, from its texture rectangle.
int GlyphOf(const HudQuad& quad) { return static_cast<int>(quad.uL * HudLayout::GlyphCount + 0.5f); }

// The quads of a numeric clock as text: one character per place from the
// first place's x, a blank for an empty place.
std::string Shown(const std::vector<HudQuad>& quads, float origin) {
  // The order is that of the glyphs in the strip, so GlyphOf's result indexes it directly.
  const char glyphs[] = "0123456789:.AMP";
  std::string text;
  for (const HudQuad& quad : quads) {
    // The added half rounds to the nearest place, so a small float error cannot drop a quad one
    // place back. Quads must come from left to right, since text only grows: in " 9:30:00AM" the
    // first quad is at place 1, which pads one blank before the 9.
    size_t place = static_cast<size_t>((quad.x - origin) / HudLayout::GlyphWidth + 0.5f);
    if (text.size() < place) text.append(place - text.size(), ' ');
    text += glyphs[GlyphOf(quad)];
  }
  return text;
}

TEST(HudLayoutTest, NumericClocksShowTheTimeInTheirForm) {
  // The twelve-hour form has two more characters, AM or PM, and starts two glyphs further left, so
  // both forms end at the same x.
  const float twelveHourOrigin = HudLayout::ClockX - 2 * HudLayout::GlyphWidth;
  // In the twelve-hour form hour 0 shows as 12 AM, 12 as 12 PM and 13 as 1 PM, with a blank for a
  // leading zero; the other form keeps the zero.
  struct Case {
    const char* time;
    int timerType;
    float origin;
    const char* shown;
  } cases[] = {
      {"00:05:09", 0, twelveHourOrigin, "12:05:09AM"}, {"12:00:00", 0, twelveHourOrigin, "12:00:00PM"},
      {"09:30:00", 0, twelveHourOrigin, " 9:30:00AM"}, {"13:07:00", 0, twelveHourOrigin, " 1:07:00PM"},
      {"23:59:59", 0, twelveHourOrigin, "11:59:59PM"}, {"11:00:00", 0, twelveHourOrigin, "11:00:00AM"},
      {"09:30:00", 1, HudLayout::ClockX, "09:30:00"},  {"23:59:59", 1, HudLayout::ClockX, "23:59:59"},
  };
  for (const Case& c : cases) {
    std::vector<HudQuad> quads;
    HudLayout::AddClock(c.time, c.timerType, quads);
    EXPECT_EQ(Shown(quads, c.origin), c.shown) << c.time << " type " << c.timerType;
    for (const HudQuad& quad : quads) {
      EXPECT_EQ(quad.texture, HudDigits);
      EXPECT_FLOAT_EQ(quad.y, HudLayout::ClockY);
      EXPECT_FLOAT_EQ(quad.uR - quad.uL, 1.0f / 15);
      EXPECT_FALSE(quad.rotated);
    }
  }
}

// For 15:45:30 the hour hand is at 3 * 30 + 45 / 2 = 112.5, without the seconds, and the minute
// hand at 45 * 6 + 30 / 10 = 273. Hour 12 is not folded to 0, so 12:30 gives 375, which looks the
// same as 15. Types 2, 7 and -1 all give the dial.
TEST(HudLayoutTest, DialTurnsEachHandByItsTime) {
  struct Case {
    const char* time;
    int timerType;
    float hour, minute, second;
  } cases[] = {
      {"15:45:30", 2, 112.5f, 273.0f, 180.0f},
      {"00:00:00", 7, 0.0f, 0.0f, 0.0f},
      {"12:30:00", -1, 375.0f, 180.0f, 0.0f},
  };
  for (const Case& c : cases) {
    std::vector<HudQuad> quads;
    HudLayout::AddClock(c.time, c.timerType, quads);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].texture, HudTable);
    EXPECT_FALSE(quads[0].rotated);
    EXPECT_FLOAT_EQ(quads[0].x, 0.8125f);
    EXPECT_FLOAT_EQ(quads[0].y, 0.75f);
    const HudTexture hands[3] = {HudHourArrow, HudMinuteArrow, HudSecondArrow};
    const float angles[3] = {c.hour, c.minute, c.second};
    // The hands follow the table in the list, and all three share one position.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(quads[i + 1].texture, hands[i]);
      EXPECT_TRUE(quads[i + 1].rotated);
      EXPECT_FLOAT_EQ(quads[i + 1].x, 0.90625f);
      EXPECT_FLOAT_EQ(quads[i + 1].y, 0.875f);
      EXPECT_FLOAT_EQ(quads[i + 1].angle, angles[i]) << c.time << " hand " << i;
    }
  }
}

// Zero still draws one digit, and a negative rate has the dot glyph in place of its sign, as the
// strip has no minus.
TEST(HudLayoutTest, FrameRateDrawsItsDigitsFromTheCorner) {
  struct Case {
    int frameRate;
    std::vector<int> glyphs;
  } cases[] = {
      {60, {6, 0}},
      {0, {0}},
      {1234, {1, 2, 3, 4}},
      {-5, {HudLayout::GlyphDot, 5}},
  };
  for (const Case& c : cases) {
    std::vector<HudQuad> quads;
    HudLayout::AddFrameRate(c.frameRate, quads);
    ASSERT_EQ(quads.size(), c.glyphs.size()) << c.frameRate;
    for (size_t i = 0; i < quads.size(); ++i) {
      EXPECT_EQ(GlyphOf(quads[i]), c.glyphs[i]) << c.frameRate;
      EXPECT_NEAR(quads[i].x, 0.01f + 0.037f * i, 1e-6f);
      EXPECT_FLOAT_EQ(quads[i].y, 0.01f);
    }
  }
}

}  // namespace
