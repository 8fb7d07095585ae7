// A named piece of a widget class's look: how its sprites cover a rectangle
// (the draw type), the inset of the drawn rectangle from the target's four
// edges, and the sprites in the order the draw type uses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/SkinSprite.h"

enum SkinDrawType : int {
  kDrawSingle = 0,
  kDrawLineH = 1,
  kDrawLineResizeH = 2,
  kDrawBorder = 3,
  kDrawLineV = 4,
  kDrawLineResizeV = 5,
  // Too few sprites or an unknown type: never drawn.
  kDrawInvalid = 6,
};

// The sprites a draw type needs; none can draw an invalid element.
inline size_t SpriteCount(int drawType) {
  static const size_t counts[] = {1, 3, 3, 8, 3, 3};
  return drawType >= kDrawSingle && drawType < kDrawInvalid ? counts[drawType] : SIZE_MAX;
}

struct SkinElement {
  static constexpr int IdLength = 32;

  char id[IdLength] = "";
  int drawType = kDrawInvalid;
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
  std::vector<SkinSprite> sprites;
};
