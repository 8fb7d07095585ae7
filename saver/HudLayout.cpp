/*
 * Turns a time or a frame rate into textured quads, appended to the caller's list in drawing
 * order. The digital clocks and the frame rate are built glyph by glyph from one strip, the dial
 * from whole pictures. No state is kept between calls. The time is read at fixed positions without
 * checks, so it must be a full "HH:MM:SS".
 */
#include "saver/HudLayout.h"

#include <cstdio>

namespace {

// The dial touches the lower right corner (0.8125 + 0.1875 = 1), and the hands' centre is its
// middle: 0.8125 + 0.1875 / 2 = 0.90625.
const float kTableX = 0.8125f, kTableY = 0.75f, kTableWidth = 0.1875f, kTableHeight = 0.25f;
const float kHandCentreX = 0.90625f, kHandCentreY = 0.875f;

int TwoDigits(const char* text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

HudQuad WholePicture(HudTexture texture, float x, float y, float width, float height, float angle,
                     bool rotated) {
  return HudQuad{texture, x, y, width, height, 0.0f, 0.0f, 1.0f, 1.0f, rotated, angle};
}

}  // namespace

void HudLayout::AddGlyph(int glyph, float x, float y, std::vector<HudQuad>& quads) {
  float left = static_cast<float>(glyph) / GlyphCount;
  float right = static_cast<float>(glyph + 1) / GlyphCount;
  quads.push_back(HudQuad{HudDigits, x, y, GlyphWidth, GlyphHeight, left, 0.0f, right, 1.0f, false, 0.0f});
}

void HudLayout::AddClock(const char* time, int timerType, std::vector<HudQuad>& quads) {
  if (timerType == 0) {
    AddTwelveHourClock(time, quads);
  } else if (timerType == 1) {
    // In ASCII ':' follows '9', so ':' - '0' gives 10, which is GlyphColon, and separators need no
    // case of their own.
    for (int i = 0; i < 8; ++i)
      AddGlyph(time[i] - '0', ClockX + i * GlyphWidth * GlyphSpacing, ClockY, quads);
  } else {
    AddDial(time, quads);
  }
}

void HudLayout::AddTwelveHourClock(const char* time, std::vector<HudQuad>& quads) {
  int hours = TwoDigits(time);
  // Taken before the hours are folded: 00 becomes 12 A, 12 stays 12 P and 13 becomes 01 P.
  bool afternoon = hours >= 12;
  if (hours == 0) hours = 12;
  if (hours > 12) hours -= 12;
  char text[8];
  for (int i = 0; i < 8; ++i) text[i] = time[i];
  text[0] = static_cast<char>('0' + hours / 10);
  text[1] = static_cast<char>('0' + hours % 10);
  // Two places further left make room for the suffix, so both digital clocks end at 0.996.
  float origin = ClockX - 2 * GlyphWidth;
  for (int i = 0; i < 8; ++i) {
    if (i == 0 && text[0] == '0') continue;  // no leading zero: the place stays empty
    AddGlyph(text[i] - '0', origin + i * GlyphWidth * GlyphSpacing, ClockY, quads);
  }
  AddGlyph(afternoon ? GlyphP : GlyphA, origin + 8 * GlyphWidth * GlyphSpacing, ClockY, quads);
  AddGlyph(GlyphM, origin + 9 * GlyphWidth * GlyphSpacing, ClockY, quads);
}

void HudLayout::AddDial(const char* time, std::vector<HudQuad>& quads) {
  quads.push_back(WholePicture(HudTable, kTableX, kTableY, kTableWidth, kTableHeight, 0.0f, false));
  float hours = static_cast<float>(TwoDigits(time));
  if (hours > 12) hours -= 12;
  float minutes = static_cast<float>(TwoDigits(time + 3));
  float seconds = static_cast<float>(TwoDigits(time + 6));
  // Degrees from the top: 15:30:00 gives (0.5 + 3) * 30 = 105 for the hour hand, 180 for the
  // minute hand and 0 for the second hand.
  const float angles[3] = {(minutes / 60 + hours) * 30, (seconds / 60 + minutes) * 6, seconds * 6};
  const HudTexture hands[3] = {HudHourArrow, HudMinuteArrow, HudSecondArrow};
  for (int i = 0; i < 3; ++i) {
    quads.push_back(
        WholePicture(hands[i], kHandCentreX, kHandCentreY, kTableWidth, kTableHeight, angles[i], true));
  }
}

void HudLayout::AddFrameRate(int frameRate, std::vector<HudQuad>& quads) {
  char text[16];
  int length = snprintf(text, sizeof text, "%i", frameRate);
  for (int i = 0; i < length; ++i) {
    // The one character below '0' that "%i" can give is a minus sign, drawn as the dot.
    int glyph = text[i] < '0' ? GlyphDot : text[i] - '0';
    AddGlyph(glyph, FrameRateX + GlyphSpacing * GlyphWidth * i, FrameRateY, quads);
  }
}
