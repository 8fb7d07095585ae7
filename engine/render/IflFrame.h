// One frame of an .ifl animated texture: how long it shows, and its image.
#pragma once

#include "engine/render/TextureHandle.h"

struct IflFrame {
  float duration = 0.0f;  // seconds
  TextureHandle texture;
};
