// The one tinted quad over the whole viewport that Back2D and Fade draw: its
// vertex buffer, the rule of when it shows and the draw itself, which leaves
// the chosen blend factors set for the rest of the frame.
#pragma once

#include "engine/render/Color4.h"
#include "engine/render/TextureHandle.h"
#include "platform/d3d9/D3D9.h"

class Back2DQuad {
 public:
  // The four vertices, made whole once (rhw 0.5); every draw rewrites them.
  void Create();
  // Shown while the scene plays, or in the editor while selected; never at
  // power exactly 0.
  static bool IsShown(float power, bool selected);
  // Tint times 255 and power times 255, each truncated and kept to 0..255.
  static D3DCOLOR QuadColour(const Color4& tint, float power);
  // Depth test off and blending on around the draw; source alpha against the
  // destination factor, which stays set afterwards. An empty texture handle
  // leaves stage 0 without a texture.
  void Draw(const TextureHandle& texture, D3DBLEND destinationBlend, const Color4& tint, float power) const;

  int buffer = -1;
};
