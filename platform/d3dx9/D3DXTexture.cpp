// The D3DX texture functions: image information and 2D textures from files.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/d3dx9/D3DX9Tex.h"
#include "platform/d3dx9/ImageDecoder.h"
#include "platform/d3dx9/TexelWriter.h"
#include "platform/d3dx9/TextureLoading.h"

namespace {

// The requested format, and A8R8G8B8 when the device refuses it.
HRESULT CreateWithFallback(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                           D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
  // Any failure leads to the second try, not just a refused format, and the result of that try is
  // what the caller gets. A request that was already A8R8G8B8 is not repeated. The texture may
  // therefore differ from the format asked for, so later steps must read the format from the
  // texture.
  HRESULT hr = device->CreateTexture(width, height, levels, usage, format, pool, texture, nullptr);
  if (FAILED(hr) && format != D3DFMT_A8R8G8B8) {
    hr = device->CreateTexture(width, height, levels, usage, D3DFMT_A8R8G8B8, pool, texture, nullptr);
  }
  return hr;
}

// Writes one decoded level into the texture. The format comes from the level's own description
// because CreateWithFallback may have replaced the requested one. The texels must already have the
// level's size.
HRESULT StoreLevel(IDirect3DTexture9* texture, UINT index, const DecodedImage::Level& level) {
  D3DSURFACE_DESC desc;
  D3DLOCKED_RECT locked;
  HRESULT hr = texture->GetLevelDesc(index, &desc);
  if (SUCCEEDED(hr)) hr = texture->LockRect(index, &locked, nullptr, 0);
  if (FAILED(hr)) return hr;
  // The pitch is passed along because the rows of a locked surface can be wider than their texels.
  TexelWriter::Write(desc.Format, level, static_cast<uint8_t*>(locked.pBits), locked.Pitch);
  return texture->UnlockRect(index);
}

// UploadChain knows nothing of texture interfaces: it works through two callbacks, one that gives
// a level's size and one that stores finished texels. The cube loader uses it in the same way,
// once for each face.
HRESULT Upload(IDirect3DTexture9* texture, const DecodedImage& image, DWORD filter, DWORD mipFilter) {
  auto size = [texture](UINT level, UINT* width, UINT* height) {
    D3DSURFACE_DESC desc;
    HRESULT hr = texture->GetLevelDesc(level, &desc);
    *width = desc.Width;
    *height = desc.Height;
    return hr;
  };
  auto store = [texture](UINT level, const DecodedImage::Level& texels) {
    return StoreLevel(texture, level, texels);
  };
  return TextureLoading::UploadChain(texture->GetLevelCount(), size, store, image.levels, filter, mipFilter);
}

// Clamps, then rounds to the nearest step: 0.5 gives 127.5 and so 128, while 1.7 gives 255. The
// constant comes first in std::max so that a NaN yields 0 and never reaches lround.
unsigned UnitToByte(float value) {
  return unsigned(std::lround(std::min(1.0f, std::max(0.0f, value)) * 255));
}

// Calls `function` once for each texel, row by row from the top, and gathers the results as
// A8R8G8B8; StoreLevel converts them to the texture's format later.
DecodedImage::Level FilledLevel(const D3DSURFACE_DESC& desc, LPD3DXFILL2D function, void* data) {
  DecodedImage::Level level{desc.Width, desc.Height, std::vector<uint32_t>(size_t(desc.Width) * desc.Height)};
  D3DXVECTOR2 texelSize(1.0f / float(desc.Width), 1.0f / float(desc.Height));
  for (UINT y = 0; y < desc.Height; ++y) {
    for (UINT x = 0; x < desc.Width; ++x) {
      // The half moves the point from the texel's corner to its centre. In a level 4 texels wide,
      // x = 0 gives 0.125 and x = 3 gives 0.875, so 0 and 1 themselves are never passed.
      D3DXVECTOR2 coord((float(x) + 0.5f) * texelSize.x, (float(y) + 0.5f) * texelSize.y);
      // Starts as opaque black for each texel, so a component the callback leaves alone has a
      // defined value and nothing carries over from the texel before.
      D3DXVECTOR4 colour(0.0f, 0.0f, 0.0f, 1.0f);
      function(&colour, &coord, &texelSize, data);
      // D3DCOLOR_ARGB takes alpha first, hence w before x, y and z.
      level.texels[size_t(y) * desc.Width + x] = D3DCOLOR_ARGB(UnitToByte(colour.w), UnitToByte(colour.x),
                                                               UnitToByte(colour.y), UnitToByte(colour.z));
    }
  }
  return level;
}

}  // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info) {
  if (!data || !info) return D3DERR_INVALIDCALL;
  // A null argument is the caller's error, whereas data the decoder does not accept gives
  // D3DXERR_INVALIDDATA.
  return ImageDecoder::ReadInfo(static_cast<const uint8_t*>(data), size, info) ? D3D_OK : D3DXERR_INVALIDDATA;
}

HRESULT D3DXGetImageInfoFromFileA(const char* file, D3DXIMAGE_INFO* info) {
  std::vector<uint8_t> bytes;
  if (!file || !info) return D3DERR_INVALIDCALL;
  // Only a failed read ends here; a file that is read but holds no image gets its result from the
  // in-memory form.
  if (!TextureLoading::ReadFile(file, &bytes)) return D3DERR_NOTAVAILABLE;
  return D3DXGetImageInfoFromFileInMemory(bytes.data(), UINT(bytes.size()), info);
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
  if (!device || !texture) return D3DERR_INVALIDCALL;
  width = width == 0 || width == D3DX_DEFAULT ? 256 : width;
  height = height == 0 || height == D3DX_DEFAULT ? 256 : height;
  // The device takes 0 as the request for a full chain; D3DX_DEFAULT passed on as it is would be a
  // count of 0xFFFFFFFF levels.
  mipLevels = mipLevels == D3DX_DEFAULT ? 0 : mipLevels;
  format = format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : format;
  return CreateWithFallback(device, width, height, mipLevels, usage, format, pool, texture);
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture) {
  if (!device || !data || !texture) return D3DERR_INVALIDCALL;
  // Refused before the decoding, so a call that cannot succeed costs no work.
  if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
  DecodedImage image;
  if (!ImageDecoder::Decode(static_cast<const uint8_t*>(data), size, &image)) return D3DXERR_INVALIDDATA;
  // Filled as soon as the image is decoded, so the caller has the information even if creating the
  // texture fails afterwards. It describes the file, not the texture's final size or format.
  if (info) *info = image.info;
  // Must come before Upload: bilinear scaling and box filtering blend neighbouring texels, and
  // blended colours would no longer match the key.
  TextureLoading::ApplyColourKey(colorKey, &image);
  D3DCAPS9 caps = {};
  device->GetDeviceCaps(&caps);
  // Width and height are settled separately, each against its own device limit, so the image's
  // proportions can change. By default a 100 by 64 image asks for 128 by 64.
  width = TextureLoading::TargetSize(width, image.info.Width, caps.MaxTextureWidth);
  height = TextureLoading::TargetSize(height, image.info.Height, caps.MaxTextureHeight);
  // The new texture stays in a local until it is filled, so the caller's pointer is not touched by
  // a failed call.
  IDirect3DTexture9* created = nullptr;
  HRESULT hr =
      CreateWithFallback(device, width, height, TextureLoading::LevelCount(mipLevels, image.info), usage,
                         TextureLoading::TextureFormatFor(format, image.info), pool, &created);
  if (SUCCEEDED(hr)) hr = Upload(created, image, filter, mipFilter);
  if (FAILED(hr)) {
    // `created` is null when the creation itself failed; when the upload failed, this releases the
    // half-filled texture.
    if (created) created->Release();
    return hr;
  }
  *texture = created;
  return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* file, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD filter, DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                     PALETTEENTRY* palette, IDirect3DTexture9** texture) {
  std::vector<uint8_t> bytes;
  if (!device || !file || !texture) return D3DERR_INVALIDCALL;
  if (!TextureLoading::ReadFile(file, &bytes)) return D3DERR_NOTAVAILABLE;
  // The bytes are needed only during this call, as the texture receives its own texels; the vector
  // frees them on return.
  return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), width, height,
                                             mipLevels, usage, format, pool, filter, mipFilter, colorKey,
                                             info, palette, texture);
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                          IDirect3DTexture9** texture) {
  // D3DX_DEFAULT for the sizes means rounding up to powers of two, so the texture can be larger
  // than the image. A colour key of 0 leaves keying off.
  return D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                             D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                             nullptr, nullptr, texture);
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, const char* file, IDirect3DTexture9** texture) {
  return D3DXCreateTextureFromFileExA(device, file, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                      D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                      nullptr, texture);
}

// The callback computes each level afresh at that level's own texel size; the smaller levels are
// not filtered from the top one. If a level fails, those before it keep their new contents.
HRESULT D3DXFillTexture(IDirect3DTexture9* texture, LPD3DXFILL2D function, void* data) {
  if (!texture || !function) return D3DERR_INVALIDCALL;
  for (UINT i = 0; i < texture->GetLevelCount(); ++i) {
    D3DSURFACE_DESC desc;
    HRESULT hr = texture->GetLevelDesc(i, &desc);
    // Tested before FilledLevel so that the callback is not run for a format that cannot be
    // written.
    if (SUCCEEDED(hr) && !TexelWriter::CanWrite(desc.Format)) hr = D3DERR_INVALIDCALL;
    if (SUCCEEDED(hr)) hr = StoreLevel(texture, i, FilledLevel(desc, function, data));
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}
