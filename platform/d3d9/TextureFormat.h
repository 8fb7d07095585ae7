// How a Direct3D texture or surface format is stored and uploaded in OpenGL.
#pragma once

#include "platform/d3d9/D3D9.h"

struct TextureFormat {
  unsigned internalFormat;
  unsigned format;
  unsigned type;
  int swizzle[4];

  // False for a format the device does not implement.
  static bool Of(D3DFORMAT d3dFormat, TextureFormat* out);
};
