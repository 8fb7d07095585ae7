// Where the clock and frame-rate overlays go: a pure function of the time
// ("HH:MM:SS"), the clock type and the frame rate, so the rules are tested
// without a device. Glyphs come from one strip of 15: the digits, ":", ".",
// "A", "M" and "P".
#pragma once

#include <vector>

#include "saver/HudQuad.h"

class HudLayout {
 public:
  static constexpr int GlyphCount = 15;
  static constexpr int GlyphColon = 10, GlyphDot = 11, GlyphA = 12, GlyphM = 13, GlyphP = 14;
  static constexpr float GlyphWidth = 0.037f;
  static constexpr float GlyphHeight = 0.048f;
  static constexpr float GlyphSpacing = 1.0f;
  static constexpr float ClockX = 0.7f, ClockY = 0.92f;
  static constexpr float FrameRateX = 0.01f, FrameRateY = 0.01f;

  // TimerType 1 the 24-hour clock, 0 the 12-hour one, anything else the dial.
  static void AddClock(const char* time, int timerType, std::vector<HudQuad>& quads);
  static void AddFrameRate(int frameRate, std::vector<HudQuad>& quads);

 private:
  static void AddGlyph(int glyph, float x, float y, std::vector<HudQuad>& quads);
  static void AddTwelveHourClock(const char* time, std::vector<HudQuad>& quads);
  static void AddDial(const char* time, std::vector<HudQuad>& quads);
};
