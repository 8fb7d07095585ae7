// A named number or colour of one widget class in the skin.
#pragma once

#include "engine/render/Color4.h"

struct SkinParam {
  static constexpr int IdLength = 32;
  static constexpr int FloatType = 0;
  static constexpr int ColorType = 1;

  char id[IdLength] = "";
  int type = FloatType;
  float value = 0.0f;
  // Red, green and blue from the file; alpha is always 1.
  Color4 colour;
};
