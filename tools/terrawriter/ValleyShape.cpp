/*
 * Turns a seed into a repeatable landscape: the constructor builds two noise stacks, and the const
 * queries only read them. Height blends clearing, floor and hills by distance from the origin.
 * GroundAt takes that height and a slope measured by the caller, and picks the heaviest weight
 * from Weigh.
 */
#include "tools/terrawriter/ValleyShape.h"

#include <algorithm>
#include <cmath>

namespace {

// The path's bends, from the clearing's edge outwards.
const float kPath[][2] = {{0.0f, -6.0f}, {3.0f, -14.0f}, {-2.0f, -22.0f}, {2.5f, -30.0f}, {-1.0f, -40.0f}};
const float kPathHalfWidth = 1.6f;

float SmoothStep(float from, float to, float value) {
  const float t = std::clamp((value - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float SegmentDistance(float px, float pz, const float* a, const float* b) {
  const float dx = b[0] - a[0], dz = b[1] - a[1];
  // Clamping keeps the nearest point between the two ends; a and b must differ, or this divides by
  // zero.
  const float t = std::clamp(((px - a[0]) * dx + (pz - a[1]) * dz) / (dx * dx + dz * dz), 0.0f, 1.0f);
  return std::hypot(px - (a[0] + t * dx), pz - (a[1] + t * dz));
}

}  // namespace

ValleyShape::ValleyShape(unsigned int seed)
    : floor_(ValueNoise::Octaves(8, 3, seed)), hills_(ValueNoise::Octaves(4, 4, seed + 7u)) {}

float ValleyShape::Height(float x, float z) const {
  const float distance = std::hypot(x, z);
  const float rolling = ValueNoise::Fractal(floor_, x / 10.0f + 50.0f, z / 10.0f + 50.0f);
  const float floor = FloorLow + (FloorHigh - FloorLow) * rolling;
  // Stays at ClearingHeight out to 8 units, then eases into the rolling floor by 12, leaving no
  // step at the rim.
  const float height =
      ClearingHeight + (floor - ClearingHeight) * SmoothStep(ClearingRadius, ClearingRadius + 4.0f, distance);
  const float ridges = ValueNoise::Fractal(hills_, x / 24.0f + 20.0f, z / 24.0f + 20.0f);
  return height + HillHeight * SmoothStep(HillStart, HillFull, distance) * (0.35f + 1.1f * ridges);
}

float ValleyShape::PathDistance(float x, float z) const {
  float nearest = std::hypot(x, z);
  for (size_t i = 0; i + 1 < sizeof kPath / sizeof kPath[0]; ++i)
    nearest = std::min(nearest, SegmentDistance(x, z, kPath[i], kPath[i + 1]));
  return nearest;
}

void ValleyShape::Weigh(float x, float z, float height, float slope, float* weights) const {
  const float distance = std::hypot(x, z);
  // Grass's constant 0.6 is the bar to beat: sand passes it below a height of about 0.29, rock on
  // low ground above a slope of 0.6.
  weights[Sand] = std::clamp((0.34f - height) / 0.08f, 0.0f, 1.0f);
  weights[Grass] = 0.6f;
  weights[Rock] =
      std::clamp((slope - 0.45f) / 0.25f, 0.0f, 1.0f) + std::clamp((height - 14.0f) / 6.0f, 0.0f, 1.0f);
  weights[Earth] = (distance < ClearingRadius + 0.5f || PathDistance(x, z) < kPathHalfWidth) ? 1.0f : 0.0f;
}

ValleyShape::Ground ValleyShape::GroundAt(float x, float z, float height, float slope) const {
  float weights[GroundCount];
  Weigh(x, z, height, slope, weights);
  // The first of equal weights wins: on the path at height 0.25 sand and earth both weigh 1, and
  // sand comes first.
  return static_cast<Ground>(std::max_element(weights, weights + GroundCount) - weights);
}
