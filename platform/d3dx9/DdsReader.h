// Reads DDS files: 2D images, cube maps (all six faces) and volumes (all
// slices), each with its mip chain. Uncompressed texels of the Direct3D 9
// layouts with plain masks (DdsTexelLayout: R8G8B8, A8R8G8B8, A8B8G8R8,
// R5G6B5, A4R4G4B4, A8L8 and the rest) and DXT1, DXT3 and DXT5 blocks decode
// to A8R8G8B8; the information names the file's own format. Every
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
