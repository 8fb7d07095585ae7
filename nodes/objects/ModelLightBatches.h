// How a lit material splits the frame's lights into draws: directional
// lights first, then point lights, each in batches of at most the
// material's count per pass (0 = all in one). The first batch drawn lays the
// surface down; every later one adds its light with the "_Add" technique.
#pragma once

#include <vector>

#include "nodes/objects/ModelLightBatch.h"

class ModelLightBatches {
 public:
  static std::vector<ModelLightBatch> Plan(int directionalCount, int pointCount, int directionalPerPass,
                                           int pointPerPass);

 private:
  static void AddKind(std::vector<ModelLightBatch>& batches, bool point, int count, int perPass);
};
