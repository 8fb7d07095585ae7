/*
 * Draws the marking from back to front, a translucent pad first and then the rings, cross and
 * ticks, with every length a fraction of `size` so the proportions hold at any size.
 */
#include "tools/envtextures/MarkingPainter.h"

namespace {

const Rgba kPaint = {245, 222, 90, 255};
const Rgba kEdge = {250, 250, 245, 255};
const Rgba kPad = {40, 46, 52, 150};

}  // namespace

Canvas MarkingPainter::PlatformMarking(int size) {
  Canvas canvas(size, size);
  const float centre = size / 2.0f, radius = size * 0.46f;
  canvas.FillDisc(centre, centre, radius, kPad);
  canvas.Ring(centre, centre, radius - size * 0.02f, size * 0.035f, kEdge);
  canvas.Ring(centre, centre, radius * 0.62f, size * 0.03f, kPaint);
  const float arm = radius * 0.42f, width = size * 0.06f;
  canvas.Stroke(centre - arm, centre, centre + arm, centre, width, kPaint);
  canvas.Stroke(centre, centre - arm, centre, centre + arm, width, kPaint);
  for (int quarter = 0; quarter < 4; ++quarter) {
    // Diagonals between the cross's arms; the ticks fit between the rings at 0.62 and about 0.96
    // of the radius.
    const float degrees = 45.0f + 90.0f * quarter;
    canvas.RadialStroke(centre, centre, degrees, radius * 0.74f, radius * 0.88f, size * 0.03f, kEdge);
  }
  return canvas;
}
