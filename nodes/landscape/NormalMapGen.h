// The animated water normal map that each water node owns on a device with
// vertex shader 2.0: the height field of NormalMapHeights uploaded as a
// 128 x 128 16-bit luminance texture, then drawn by the effect
// "normalmapgen" (technique "NormalMap") into a 256 x 256 A16B16G16R16
// target. The owner calls Advance, then Render, once a frame from its
// Update (outside the scene's drawing) and binds `normalMap`.
#pragma once

#include "engine/render/TextureHandle.h"
#include "nodes/landscape/NormalMapHeights.h"

class NormalMapGen {
 public:
  static constexpr int MapSide = 256;

  // The noise, the three textures and the quad buffer, filled whole once
  // (rhw 0.5).
  NormalMapGen();
  NormalMapGen(const NormalMapGen&) = delete;
  NormalMapGen& operator=(const NormalMapGen&) = delete;

  void Advance(float dt) { heights.Advance(dt); }
  // Builds the height field, uploads it and draws the normal map.
  void Render();
  // The first height block into the height texture, row by row.
  void Upload();
  // The full-target pass from the height texture into the normal map.
  void DrawNormalMap();

  NormalMapHeights heights;
  TextureHandle heightTexture;
  TextureHandle normalMap;
  TextureHandle depth;
  int quadBuffer = -1;
};
