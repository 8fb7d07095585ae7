// The quad of the screen-widget node types (Clock2D, Messages, XDay and
// BC_GameCore): one pre-transformed buffer, made and cleared once and
// rewritten before each draw, through which their pictures are drawn in
// fractions of the viewport.
#pragma once

#include "engine/render/TextureHandle.h"
#include "platform/d3d9/D3DTypes.h"

class WidgetQuad {
 public:
  static constexpr float Depth = 0.75f;

  void Create();
  // Depth test off, blending on with source alpha over inverse source alpha.
  static void BeginPictures();
  // Blending off, the depth test back on.
  static void EndPictures();
  // The picture over the rectangle, u from uLeft to uRight and v 0..1: the
  // buffer on stream 0, the texture on stage 0 (none for an empty handle)
  // and one strip of two triangles.
  void Draw(const TextureHandle& texture, float x, float y, float width, float height, D3DCOLOR colour,
            float uLeft = 0.0f, float uRight = 1.0f) const;
  // The picture turned about its centre by `degrees`, as
  // BufferManager::WriteRotatedScreenQuad places it.
  void DrawTurned(const TextureHandle& texture, float centreX, float centreY, float width, float height,
                  float degrees, float z = Depth) const;

  int buffer = -1;
};
