// The steps the D3DX texture loaders share: reading a file, choosing the
// size, level count and format from the request and the image, the colour
// key, and storing a face's mip chain level by level.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/d3dx9/DecodedImage.h"

class TextureLoading {
 public:
  // The whole file (resolved as ResolvePath does); false when it cannot be read.
  static bool ReadFile(const char* file, std::vector<uint8_t>* bytes);
  // 0 or D3DX_DEFAULT: the image's, rounded up to a power of two;
  // D3DX_DEFAULT_NONPOW2 or D3DX_FROM_FILE: the image's; never above `limit`.
  static UINT TargetSize(UINT requested, UINT image, DWORD limit);
  static bool PointFilter(DWORD filter);
  static UINT LevelCount(UINT requested, const D3DXIMAGE_INFO& info);
  // The file's format for D3DFMT_UNKNOWN or D3DFMT_FROM_FILE; A8R8G8B8 for
  // one the device lacks.
  static D3DFORMAT TextureFormatFor(D3DFORMAT requested, const D3DXIMAGE_INFO& info);
  static void ApplyColourKey(D3DCOLOR key, DecodedImage* image);

  using LevelSize = std::function<HRESULT(UINT level, UINT* width, UINT* height)>;
  using StoreLevel = std::function<HRESULT(UINT level, const DecodedImage::Level& texels)>;
  // Level 0 scaled to the target; each further level from the file when it
  // has the size, else filtered from the level above.
  static HRESULT UploadChain(UINT levelCount, const LevelSize& size, const StoreLevel& store,
                             const std::vector<DecodedImage::Level>& file, DWORD filter, DWORD mipFilter);
};
