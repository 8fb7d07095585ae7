// Stores decoded A8R8G8B8 texels in a texture format, for the formats the
// device implements: A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5,
// A4R4G4B4, A8, L8, A8L8 and L16. Luminance is the mean of the colours.
#pragma once

#include <cstdint>

#include "platform/d3dx9/DecodedImage.h"

class TexelWriter {
 public:
  static bool CanWrite(D3DFORMAT format);
  // Rows of `level` at `dest`, `pitch` bytes apart.
  static void Write(D3DFORMAT format, const DecodedImage::Level& level, uint8_t* dest, INT pitch);
};
