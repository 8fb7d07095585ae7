// One piece of skin artwork: its size in texels, which is also its natural
// size in GUI units, and its texture rectangle in fractions of the 512 x 512
// skin image.
#pragma once

struct SkinSprite {
  float w = 0.0f;
  float h = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;
  float u2 = 0.0f;
  float v2 = 0.0f;
};
