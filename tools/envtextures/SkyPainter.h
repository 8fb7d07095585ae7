// The demo's sky: a gradient from a pale horizon to a deep zenith, clouds
// from a fixed seed and a glow toward the flat sea's sun, all a function of
// the direction from the eye only, so the sky box's sides (painted from the
// box's own corners) and the cube map's faces meet without seams.
#pragma once

#include <string>

#include "tools/envtextures/CloudNoise.h"
#include "tools/hudtextures/Canvas.h"

class SkyPainter {
 public:
  static constexpr unsigned Seed = 2718;

  SkyPainter();

  // The sky toward a direction of any length.
  Rgba Colour(float x, float y, float z) const;
  // Side `side` (in the sky box's side order) as its picture shows it.
  Canvas PaintSide(int side, int size) const;
  // The six cube faces (+X, -X, +Y, -Y, +Z, -Z) as a DDS file, A8R8G8B8.
  std::string PaintCube(int size) const;

  // The direction a texel centre of a cube face looks along.
  static void CubeDirection(int face, float u, float v, float out[3]);
  // The point of the sky box at (u, v) of a side, from the corners of its mesh.
  static void SidePoint(int side, float u, float v, float out[3]);

 private:
  CloudNoise clouds_;
  float sun_[3];
};
