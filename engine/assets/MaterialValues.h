// The values of a material, laid out alike in a template (its defaults) and in
// each instance (one node's copy): light batching and up to twenty parameters.
#pragma once

#include "engine/assets/MaterialParam.h"

struct MaterialValues {
  static constexpr int MaxParams = 20;

  // A count from a file or a scene, kept to the parameters that exist.
  static int ClampCount(int count) { return count < 0 ? 0 : (count > MaxParams ? MaxParams : count); }

  bool supportDL = false;
  int NumDrPerPass = 0;
  int NumPtPerPass = 0;
  int NumDrInBooth = 0;
  int NumPtInBooth = 0;
  int numparams = 0;
  MaterialParam params[MaxParams];
};
