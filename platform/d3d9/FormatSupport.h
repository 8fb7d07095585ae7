// Which formats, depth formats and multisample types the device implements,
// and the capabilities it reports; all answerable without a GL context.
#pragma once

#include "platform/d3d9/D3D9.h"

class FormatSupport {
 public:
  // The largest texture side, and the largest volume texture side.
  static const UINT kMaxTextureSize = 4096;
  static const UINT kMaxVolumeExtent = 256;

  static bool IsAdapterFormat(D3DFORMAT format);
  static bool IsBackBufferFormat(D3DFORMAT format);
  static bool IsDepthFormat(D3DFORMAT format);
  static bool IsTextureFormat(D3DFORMAT format);
  static bool IsRenderTargetFormat(D3DFORMAT format);
  static HRESULT CheckFormat(D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format);
  // Only the single-sample type is implemented.
  static HRESULT CheckMultiSample(D3DFORMAT format, D3DMULTISAMPLE_TYPE type, DWORD* qualityLevels);
  static void FillCaps(UINT adapter, D3DDEVTYPE type, bool noShaders, D3DCAPS9* caps);
  // Bytes per pixel of a texture or surface format.
  static UINT BytesPerPixel(D3DFORMAT format);
};
