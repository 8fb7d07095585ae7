// One picture laid on the terrain: centre, size and angle about the
// vertical, its opacity and the mesh cut from the terrain quads beneath it.
#pragma once

#include "engine/render/TextureHandle.h"

struct Decal {
  float angle = 0;
  float x = 0;
  // The terrain's height at the centre, refreshed by every build.
  float y = 0;
  float z = 0;
  float dx = 0;
  float dz = 0;
  int triangleCount = 0;
  float alpha = 1;
  int vertexBuffer = -1;
  TextureHandle texture;
};
