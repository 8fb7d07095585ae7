/*
 * Holds the single set of answers about which formats and limits are supported, used by the
 * Direct3D object's queries. The small predicates define the format sets, and CheckFormat and
 * CheckMultiSample combine them into Direct3D results. A format added to a predicate also needs
 * the right size in BytesPerPixel.
 */
#include "platform/d3d9/FormatSupport.h"

#include <cstring>

bool FormatSupport::IsAdapterFormat(D3DFORMAT format) {
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5;
}

bool FormatSupport::IsBackBufferFormat(D3DFORMAT format) {
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_R5G6B5;
}

bool FormatSupport::IsDepthFormat(D3DFORMAT format) {
  return format == D3DFMT_D16 || format == D3DFMT_D24X8 || format == D3DFMT_D24S8 || format == D3DFMT_D32;
}

bool FormatSupport::IsTextureFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_A8L8:
    case D3DFMT_L16:
    case D3DFMT_A16B16G16R16:
      return true;
    default:
      return false;
  }
}

// The back buffer formats plus one with 16 bits per channel, which can be rendered to but not
// presented as a back buffer.
bool FormatSupport::IsRenderTargetFormat(D3DFORMAT format) {
  return IsBackBufferFormat(format) || format == D3DFMT_A16B16G16R16;
}

HRESULT FormatSupport::CheckFormat(D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE type,
                                   D3DFORMAT format) {
  if (!IsAdapterFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
  bool supported = false;
  bool planar = type == D3DRTYPE_SURFACE || type == D3DRTYPE_TEXTURE;
  // Depth usage is tested first and wins if both bits are set; other usage bits do not affect the
  // answer. A8, for example, passes as a plain texture but fails as a render target.
  if (usage & D3DUSAGE_DEPTHSTENCIL) {
    supported = planar && IsDepthFormat(format);
  } else if (usage & D3DUSAGE_RENDERTARGET) {
    supported = (planar || type == D3DRTYPE_CUBETEXTURE) && IsRenderTargetFormat(format);
  } else if (planar || type == D3DRTYPE_CUBETEXTURE || type == D3DRTYPE_VOLUMETEXTURE) {
    supported = IsTextureFormat(format);
  }
  return supported ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT FormatSupport::CheckMultiSample(D3DFORMAT format, D3DMULTISAMPLE_TYPE type, DWORD* qualityLevels) {
  bool known = IsBackBufferFormat(format) || IsDepthFormat(format);
  if (!known || type != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
  // Quality values run from 0 to one below this count, so 1 leaves just quality 0. On failure the
  // caller's value is not touched.
  if (qualityLevels) *qualityLevels = 1;
  return D3D_OK;
}

// Limits every OpenGL 4.5 implementation guarantees (checked at device creation).
void FormatSupport::FillCaps(UINT adapter, D3DDEVTYPE type, bool noShaders, D3DCAPS9* caps) {
  // Any capability not set below reads as zero, meaning unsupported.
  memset(caps, 0, sizeof(*caps));
  caps->DeviceType = type;
  caps->AdapterOrdinal = adapter;
  // The two intervals DeviceWindow::Apply tells apart.
  caps->PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  caps->DevCaps = D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  caps->MaxTextureWidth = kMaxTextureSize;
  caps->MaxTextureHeight = kMaxTextureSize;
  caps->MaxVolumeExtent = kMaxVolumeExtent;
  caps->MaxAnisotropy = 16;
  // The eight stages and lights match the array sizes in FixedFunctionKey; raising them here means
  // growing those too.
  caps->MaxTextureBlendStages = 8;
  caps->MaxSimultaneousTextures = 8;
  caps->MaxActiveLights = 8;
  caps->MaxUserClipPlanes = D3DMAXUSERCLIPPLANES;
  caps->MaxVertexBlendMatrices = 4;
  caps->MaxPointSize = 64.0f;
  caps->MaxPrimitiveCount = 0xFFFFF;
  caps->MaxVertexIndex = 0xFFFFFF;
  caps->MaxStreams = 4;
  caps->MaxStreamStride = 255;
  // Shader versions and the constant count drop to zero together, so the caps consistently
  // describe a fixed-function device.
  caps->VertexShaderVersion = noShaders ? 0 : D3DVS_VERSION(2, 0);
  caps->PixelShaderVersion = noShaders ? 0 : D3DPS_VERSION(2, 0);
  caps->MaxVertexShaderConst = noShaders ? 0 : 256;
  caps->NumSimultaneousRTs = 1;
}

UINT FormatSupport::BytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8:
    case D3DFMT_L8:
      return 1;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8L8:
    case D3DFMT_L16:
    case D3DFMT_D16:
      return 2;
    case D3DFMT_A16B16G16R16:
      return 8;
    // Right for the 32-bit colour and depth formats, such as A8R8G8B8 and D24S8. An unknown format
    // also gets 4, so a result here does not show that a format is supported.
    default:
      return 4;
  }
}
