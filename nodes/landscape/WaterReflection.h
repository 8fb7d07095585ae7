// The reflection both water nodes draw every frame: the nodes of the group
// "ReflectedGeometry", mirrored about the water level, into their own
// 512 x 512 target, with a clip plane (in clip space, as Direct3D 9 takes
// planes under shaders) cutting what lies below a given height.
#pragma once

#include "engine/render/TextureHandle.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9Math.h"

class WaterReflection {
 public:
  static constexpr int TargetSide = 512;
  static constexpr const char* Group = "ReflectedGeometry";

  // The depth surface, then the target.
  void Create();
  // Saves the current target, draws the group mirrored about y = mirrorLevel
  // with everything below y = clipLevel cut into the target cleared to the
  // colour, and puts the target, culling and view back.
  void Render(float mirrorLevel, float clipLevel, D3DCOLOR clearColour) const;

  // The view premultiplied by the reflection about the plane y = level.
  static D3DXMATRIX ReflectedView(const D3DXMATRIX& view, float level);
  // The plane y >= level moved into the clip space of the view and projection.
  static D3DXPLANE ClipPlane(const D3DXMATRIX& view, const D3DXMATRIX& projection, float level);
  // A colour's channels as bytes (times 255, truncated, within 0..255) with alpha 0.
  static D3DCOLOR ClearColour(float red, float green, float blue);

  TextureHandle target;
  TextureHandle depth;
};
