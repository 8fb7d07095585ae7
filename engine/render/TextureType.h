// What a texture slot holds. The values are stored in slots and compared by
// callers; 4 is not used.
#pragma once

#include <cstdint>

enum TextureType : int32_t {
  Texture2D = 0,
  TextureCube = 1,
  TextureVolume = 2,
  TextureRenderTarget = 3,
  TextureDepthStencil = 5,
  TextureIfl = 6,
  TextureCubeRenderTarget = 7,
};
