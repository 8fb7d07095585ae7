// The demo valley: a flat clearing at the centre, a gently rolling floor
// around it where the cameras fly, hills rising beyond, and an earth path
// from the clearing towards -z; every point's ground layer is the heaviest
// of the weights for sand, grass, rock and the path.
#pragma once

#include <vector>

#include "tools/terrawriter/ValueNoise.h"

class ValleyShape {
 public:
  enum Ground { Sand, Grass, Rock, Earth, GroundCount };

  static constexpr float ClearingRadius = 8.0f;
  static constexpr float ClearingHeight = 0.5f;
  // The floor stays within these heights out to HillStart.
  static constexpr float FloorLow = 0.2f;
  static constexpr float FloorHigh = 0.7f;
  static constexpr float HillStart = 30.0f;
  static constexpr float HillFull = 62.0f;
  static constexpr float HillHeight = 24.0f;

  explicit ValleyShape(unsigned int seed);

  float Height(float x, float z) const;
  // The ground at a point of that height and slope (rise over run).
  Ground GroundAt(float x, float z, float height, float slope) const;

 private:
  void Weigh(float x, float z, float height, float slope, float* weights) const;
  float PathDistance(float x, float z) const;

  std::vector<ValueNoise> floor_;
  std::vector<ValueNoise> hills_;
};
