/*
 * Builds each picture by laying translucent white shapes over one another on a clear canvas, so
 * the brightness of a spot depends on how many of them cover it.
 */
#include "tools/scenepictures/FlarePictures.h"

namespace {

const Rgba kWhite = {255, 255, 255, 255};

Rgba WhiteWithAlpha(int alpha) { return Rgba{255, 255, 255, static_cast<unsigned char>(alpha)}; }

}  // namespace

Canvas FlarePictures::Corona() {
  Canvas canvas(kSize, kSize);
  const float c = kSize / 2.0f;
  // Discs laid over each other: the light gathers toward the centre.
  for (int ring = 0; ring < 24; ++ring)
    canvas.FillDisc(c, c, c * (1.0f - ring / 24.0f), WhiteWithAlpha(10 + ring));
  // The rays stand 30 degrees apart, from 15 to 345.
  for (int ray = 0; ray < 12; ++ray)
    canvas.RadialStroke(c, c, ray * 30.0f + 15.0f, 8, c - 6, 2.0f, WhiteWithAlpha(60));
  canvas.FillDisc(c, c, c * 0.12f, kWhite);
  return canvas;
}

Canvas FlarePictures::Circle() {
  Canvas canvas(kSize, kSize);
  const float c = kSize / 2.0f;
  canvas.FillDisc(c, c, c - 6, WhiteWithAlpha(40));
  canvas.Ring(c, c, c - 6, 3.0f, WhiteWithAlpha(220));
  return canvas;
}

Canvas FlarePictures::RingA() {
  Canvas canvas(kSize, kSize);
  const float c = kSize / 2.0f;
  // The bands share one radius while their widths fall from 36 to 8, so the layers pile up
  // mid-band and thin out toward its edges.
  for (int band = 0; band < 8; ++band) canvas.Ring(c, c, c * 0.7f, 36.0f - band * 4.0f, WhiteWithAlpha(30));
  return canvas;
}
