// Reads DDS files: 2D images, cube maps (all six faces) and volumes (all
// slices), each with its mip chain. Uncompressed A8R8G8B8, X8R8G8B8, R5G6B5, A1R5G5B5, X1R5G5B5,
// L8 and L16 texels and DXT1, DXT3 and DXT5 blocks decode to A8R8G8B8. Every
// header field is checked against the data: sizes 0 or above 4096, mip counts
// longer than the chain and data shorter than the header promises are refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d3dx9/DecodedImage.h"

class DdsReader {
 public:
  static const UINT kMaxSize = 4096;

  static bool IsDds(const uint8_t* data, size_t size);
  // The header's information; false for anything refused.
  static bool ReadInfo(const uint8_t* data, size_t size, D3DXIMAGE_INFO* info);
  // Information and decoded levels; false for anything refused.
  static bool Read(const uint8_t* data, size_t size, DecodedImage* image);
};
