/*
 * Draws the widgets' pictures on clear canvases, with lettering and digits left to StrokeFont. The
 * sizes come from the constants below, and glyph boxes are worked out from them or placed by hand
 * to fit.
 */
#include "tools/scenepictures/WidgetPictures.h"

#include <cstring>

#include "tools/hudtextures/StrokeFont.h"

namespace {

const int kBackdropWidth = 512, kBackdropHeight = 384;
const int kSidesWidth = 128;
const int kWordHeight = 128, kWordPlace = 96;
const int kCounterWidth = 256, kCounterHeight = 128;
const int kDigitCell = 48;
const Rgba kInk = {235, 240, 255, 255};
const Rgba kRule = {150, 190, 255, 200};

}  // namespace

Canvas WidgetPictures::ClockBackdrop(float dialX, float dialY, float dialRadius) {
  Canvas canvas(kBackdropWidth, kBackdropHeight);
  // The values 0.85, 0.2 and 0.125 give a centre at (435.2, 76.8) and a radius of 48 pixels.
  const float cx = dialX * kBackdropWidth, cy = dialY * kBackdropHeight, r = dialRadius * kBackdropHeight;
  canvas.FillDisc(cx, cy, r, Rgba{16, 24, 40, 160});
  canvas.Ring(cx, cy, r - 2, 2.0f, kRule);
  // Every third mark starts further in: at radius 48 it runs from 34.56 to 43, the others from
  // 38.4 to 43.
  for (int hour = 0; hour < 12; ++hour)
    canvas.RadialStroke(cx, cy, hour * 30.0f, r * (hour % 3 == 0 ? 0.72f : 0.8f), r - 5, 2.0f, kInk);
  return canvas;
}

Canvas WidgetPictures::ClockSides() {
  Canvas canvas(kSidesWidth, kBackdropHeight);
  canvas.Stroke(kSidesWidth - 3.0f, 8.0f, kSidesWidth - 3.0f, kBackdropHeight - 8.0f, 2.0f, kRule);
  return canvas;
}

Canvas WidgetPictures::Word(const char* word) {
  const int letters = static_cast<int>(strlen(word));
  Canvas canvas(letters * kWordPlace, kWordHeight);
  const float width = static_cast<float>(letters * kWordPlace);
  // The wide, faint pass makes the glow and must come first, so that the narrow bright strokes lie
  // on top. Both use the same box, which keeps their centre lines together.
  StrokeFont::DrawText(canvas, word, 0, 24, width, 80, 16.0f, Rgba{120, 160, 255, 70});
  StrokeFont::DrawText(canvas, word, 0, 24, width, 80, 7.0f, kInk);
  return canvas;
}

Canvas WidgetPictures::CounterBackdrop() {
  Canvas canvas(kCounterWidth, kCounterHeight);
  // Strokes 2 thick and 2 apart meet without overlapping, which keeps the translucent panel even.
  for (int row = 0; row < kCounterHeight; row += 2)
    canvas.Stroke(6, row + 1.0f, kCounterWidth - 6.0f, row + 1.0f, 2.0f, Rgba{10, 16, 34, 170});
  canvas.Stroke(4, 4, kCounterWidth - 4.0f, 4, 2.0f, kRule);
  canvas.Stroke(4, kCounterHeight - 4.0f, kCounterWidth - 4.0f, kCounterHeight - 4.0f, 2.0f, kRule);
  StrokeFont::DrawText(canvas, "DAYS", 176, 88, 72, 28, 3.0f, kInk);
  return canvas;
}

Canvas WidgetPictures::DigitStrip() {
  Canvas canvas(kDigitCell * 10, kDigitCell);
  for (int digit = 0; digit < 10; ++digit) {
    // Each digit gets a box of 28 by 38 inside its 48-pixel cell; digit 3 starts at x 154. The
    // margins keep the 5-pixel strokes from spilling into the next cell.
    StrokeFont::DrawGlyph(canvas, static_cast<char>('0' + digit), digit * kDigitCell + 10.0f, 5.0f,
                          kDigitCell - 20.0f, kDigitCell - 10.0f, 5.0f, Rgba{255, 220, 120, 255});
  }
  return canvas;
}
