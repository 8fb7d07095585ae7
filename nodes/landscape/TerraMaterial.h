// One texture layer of a Terrain: the file name as saved and its texture.
#pragma once

#include "engine/render/TextureHandle.h"

struct TerraMaterial {
  static constexpr int NameSize = 128;

  char TexName[NameSize] = "none";
  TextureHandle texture;
};
