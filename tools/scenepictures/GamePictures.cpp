/*
 * Draws each picture from fixed pixel coordinates with y running down; later shapes cover earlier
 * ones, so the order of the calls matters.
 */
#include "tools/scenepictures/GamePictures.h"

namespace {

const int kTile = 128;

}  // namespace

Canvas GamePictures::Car() {
  Canvas canvas(64, 128);
  canvas.Stroke(32, 18, 32, 110, 40.0f, Rgba{200, 40, 40, 255});
  canvas.Stroke(32, 36, 32, 58, 30.0f, Rgba{140, 200, 255, 255});
  for (float y : {24.0f, 100.0f}) {
    canvas.Stroke(6, y - 8, 6, y + 8, 8.0f, Rgba{20, 20, 20, 255});
    canvas.Stroke(58, y - 8, 58, y + 8, 8.0f, Rgba{20, 20, 20, 255});
  }
  return canvas;
}

Canvas GamePictures::Turret() {
  Canvas canvas(64, 64);
  canvas.FillDisc(32, 32, 16, Rgba{90, 100, 90, 255});
  canvas.Stroke(32, 32, 32, 4, 7.0f, Rgba{60, 70, 60, 255});
  return canvas;
}

Canvas GamePictures::GroundTile() {
  Canvas canvas(kTile, kTile);
  // The strokes are 2.5 thick but 2 apart, so they overlap and leave no gaps in the earth.
  for (int row = 40; row < kTile; row += 2)
    canvas.Stroke(0, row + 1.0f, kTile, row + 1.0f, 2.5f, Rgba{110, 80, 50, 255});
  // Centres run from 8 to 120 in steps of 16. A radius of 9 makes neighbours overlap and the outer
  // stones reach both edges, so the row continues across adjoining tiles.
  for (int i = 0; i < 8; ++i) canvas.FillDisc(8.0f + i * 16, 44, 9, Rgba{150, 150, 140, 255});
  return canvas;
}

Canvas GamePictures::HillsTile() {
  Canvas canvas(kTile, kTile);
  // Both centres lie below the tile's bottom edge, so only the caps show, with tops at 70 and 86.
  canvas.FillDisc(32, 130, 60, Rgba{50, 120, 60, 255});
  canvas.FillDisc(100, 140, 54, Rgba{40, 100, 50, 255});
  return canvas;
}

Canvas GamePictures::PeaksTile() {
  Canvas canvas(kTile, kTile);
  for (float peak : {20.0f, 84.0f}) {
    for (int step = 0; step < 40; ++step)
      canvas.Stroke(peak + 24, 40 + step * 2.2f, peak + 24 - step * 1.1f, kTile, 3.0f,
                    Rgba{90, 90, 130, 255});
    for (int step = 0; step < 40; ++step)
      canvas.Stroke(peak + 24, 40 + step * 2.2f, peak + 24 + step * 1.1f, kTile, 3.0f,
                    Rgba{90, 90, 130, 255});
  }
  return canvas;
}
