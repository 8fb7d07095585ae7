// Image files in memory: DDS through DdsReader, uncompressed 24-bit BMPs
// directly, the other BMPs, JPG, PNG and TGA through stb_image. Images wider
// or taller than 4096 are refused before any decoding.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d3dx9/DecodedImage.h"

class ImageDecoder {
 public:
  static bool ReadInfo(const uint8_t* data, size_t size, D3DXIMAGE_INFO* info);
  // One level for the stb formats, the file's levels for DDS.
  static bool Decode(const uint8_t* data, size_t size, DecodedImage* image);
};
