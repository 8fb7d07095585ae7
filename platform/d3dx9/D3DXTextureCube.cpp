// The D3DX cube and volume texture functions: empty ones, and ones loaded
// from DDS files (2D files fill every face, or make a volume one slice deep).
#include <vector>

#include "platform/d3dx9/D3DX9Tex.h"
#include "platform/d3dx9/ImageDecoder.h"
#include "platform/d3dx9/ImageScaler.h"
#include "platform/d3dx9/TexelWriter.h"
#include "platform/d3dx9/TextureLoading.h"

namespace {

// Maps both ways of saying "not given" to the fallback: OrDefault(0, 256) is 256 and OrDefault(64,
// 256) is 64.
UINT OrDefault(UINT value, UINT fallback) { return value == 0 || value == D3DX_DEFAULT ? fallback : value; }

// Tries the requested format, then A8R8G8B8 after any failure, unless that was the format just
// tried. StoreFace therefore asks the texture for its format instead of trusting the request.
HRESULT CreateCube(IDirect3DDevice9* device, UINT size, UINT levels, DWORD usage, D3DFORMAT format,
                   D3DPOOL pool, IDirect3DCubeTexture9** texture) {
  HRESULT hr = device->CreateCubeTexture(size, levels, usage, format, pool, texture, nullptr);
  if (FAILED(hr) && format != D3DFMT_A8R8G8B8)
    hr = device->CreateCubeTexture(size, levels, usage, D3DFMT_A8R8G8B8, pool, texture, nullptr);
  return hr;
}

// The same second try as in CreateCube. Sizes, levels, usage and pool stay as they were, so only a
// refused format can be cured by it.
HRESULT CreateVolume(IDirect3DDevice9* device, UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                     D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture) {
  HRESULT hr =
      device->CreateVolumeTexture(width, height, depth, levels, usage, format, pool, texture, nullptr);
  if (FAILED(hr) && format != D3DFMT_A8R8G8B8)
    hr = device->CreateVolumeTexture(width, height, depth, levels, usage, D3DFMT_A8R8G8B8, pool, texture,
                                     nullptr);
  return hr;
}

// The description needs no face because the six faces of a cube share size and format at each
// level; the lock does need one, since each face has its own surface.
HRESULT StoreFace(IDirect3DCubeTexture9* cube, D3DCUBEMAP_FACES face, UINT index,
                  const DecodedImage::Level& level) {
  D3DSURFACE_DESC desc;
  D3DLOCKED_RECT locked;
  HRESULT hr = cube->GetLevelDesc(index, &desc);
  if (SUCCEEDED(hr)) hr = cube->LockRect(face, index, &locked, nullptr, 0);
  if (FAILED(hr)) return hr;
  TexelWriter::Write(desc.Format, level, static_cast<uint8_t*>(locked.pBits), locked.Pitch);
  return cube->UnlockRect(face, index);
}

// Runs a complete mip chain for one face after another. The size callback is shared by all faces,
// while the store callback is made anew for each, because UploadChain passes it only a level and
// not a face.
HRESULT UploadCube(IDirect3DCubeTexture9* cube, const DecodedImage& image, DWORD filter, DWORD mipFilter) {
  auto size = [cube](UINT level, UINT* width, UINT* height) {
    D3DSURFACE_DESC desc;
    HRESULT hr = cube->GetLevelDesc(level, &desc);
    *width = desc.Width;
    *height = desc.Height;
    return hr;
  };
  // Only a cube file has an image for each face. For other files face 0 is uploaded six times,
  // which gives every side the same picture.
  bool cubeFile = image.info.ResourceType == D3DRTYPE_CUBETEXTURE;
  for (UINT face = 0; face < 6; ++face) {
    auto store = [cube, face](UINT level, const DecodedImage::Level& texels) {
      // The loop counter converts straight to the enumeration, whose values run from 0 for
      // positive X to 5 for negative Z.
      return StoreFace(cube, D3DCUBEMAP_FACES(face), level, texels);
    };
    HRESULT hr = TextureLoading::UploadChain(cube->GetLevelCount(), size, store,
                                             image.Face(cubeFile ? face : 0), filter, mipFilter);
    // Stops at the first face that fails; the caller then releases the whole cube, so the
    // remaining faces do not matter.
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}

// TexelWriter writes flat images, so a volume level goes out slice by slice under a single lock.
// `level` must have the size of the texture's level, as the loops follow the size of `level` and
// not the description.
HRESULT StoreVolumeLevel(IDirect3DVolumeTexture9* volume, UINT index, const DecodedImage::Level& level) {
  D3DVOLUME_DESC desc;
  D3DLOCKED_BOX locked;
  HRESULT hr = volume->GetLevelDesc(index, &desc);
  if (SUCCEEDED(hr)) hr = volume->LockBox(index, &locked, nullptr, 0);
  if (FAILED(hr)) return hr;
  // The number of texels in one slice; slices lie one after another in `texels`. For a level of 4
  // by 4 by 2 this is 16, so slice 1 is the texels 16 to 31.
  size_t slice = size_t(level.width) * level.height;
  for (UINT z = 0; z < level.depth; ++z) {
    DecodedImage::Level texels{
        level.width, level.height,
        std::vector<uint32_t>(level.texels.begin() + z * slice, level.texels.begin() + (z + 1) * slice)};
    // Two strides are at work: SlicePitch leads to the start of slice z, and RowPitch then leads
    // from row to row within it. Neither has to equal the packed size. The cast makes the offset a
    // pointer-sized product instead of an int one.
    TexelWriter::Write(desc.Format, texels,
                       static_cast<uint8_t*>(locked.pBits) + ptrdiff_t(z) * locked.SlicePitch,
                       locked.RowPitch);
  }
  return volume->UnlockBox(index);
}

// Each level from the file when it has the size, else point sampled from the top.
HRESULT UploadVolume(IDirect3DVolumeTexture9* volume, const DecodedImage& image) {
  // Follows the texture's level count, not the file's: levels the file has beyond that are left
  // out, and levels it lacks are made from its top level.
  for (UINT i = 0; i < volume->GetLevelCount(); ++i) {
    D3DVOLUME_DESC desc;
    volume->GetLevelDesc(i, &desc);
    // The index test must stand first, as it guards the reads of image.levels[i]. All three
    // dimensions have to match: if a 16 by 16 by 4 file fills a texture of 8 by 8 by 2, its level
    // 0 does not fit and is resampled.
    bool fromFile = i < image.levels.size() && image.levels[i].width == desc.Width &&
                    image.levels[i].height == desc.Height && image.levels[i].depth == desc.Depth;
    // Resampling starts from levels[0] each time, not from the level above, so inaccuracies do not
    // add up along the chain. This relies on a decoded image having at least one level.
    HRESULT hr = StoreVolumeLevel(
        volume, i,
        fromFile ? image.levels[i]
                 : ImageScaler::ResizeVolume(image.levels[0], desc.Width, desc.Height, desc.Depth));
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}

// The steps that the cube and volume loaders share. Arguments are checked before the costly
// decoding, and `image` and `caps` may be used only when the result is a success.
HRESULT Decode(IDirect3DDevice9* device, const void* data, UINT size, DWORD usage, D3DCOLOR colorKey,
               DecodedImage* image, D3DCAPS9* caps) {
  if (!device || !data) return D3DERR_INVALIDCALL;
  if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
  if (!ImageDecoder::Decode(static_cast<const uint8_t*>(data), size, image)) return D3DXERR_INVALIDDATA;
  // Keyed here, before either loader scales, because texels are compared with the key by their
  // colour and scaling can blend colours.
  TextureLoading::ApplyColourKey(colorKey, image);
  *caps = {};
  // The device's answer is the result, so a failed query stops the load before its limits are
  // used.
  return device->GetDeviceCaps(caps);
}

}  // namespace

HRESULT D3DXCreateCubeTexture(IDirect3DDevice9* device, UINT size, UINT mipLevels, DWORD usage,
                              D3DFORMAT format, D3DPOOL pool, IDirect3DCubeTexture9** texture) {
  if (!device || !texture) return D3DERR_INVALIDCALL;
  // A level count of 0 asks the device for the full chain, so D3DX_DEFAULT is turned into 0. An
  // unknown format becomes A8R8G8B8 before the first try.
  return CreateCube(device, OrDefault(size, 256), mipLevels == D3DX_DEFAULT ? 0 : mipLevels, usage,
                    format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : format, pool, texture);
}

HRESULT D3DXCreateVolumeTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT depth, UINT mipLevels,
                                DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DVolumeTexture9** texture) {
  if (!device || !texture) return D3DERR_INVALIDCALL;
  // Depth falls back to 1, not 256, so a call with every size left out gives a single slice of 256
  // by 256.
  return CreateVolume(device, OrDefault(width, 256), OrDefault(height, 256), OrDefault(depth, 1),
                      mipLevels == D3DX_DEFAULT ? 0 : mipLevels, usage,
                      format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : format, pool, texture);
}

HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT dataSize,
                                                UINT size, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                                D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                                D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY*,
                                                IDirect3DCubeTexture9** texture) {
  // Decode does not see `texture`, so it is checked here; the device and data pointers are checked
  // there.
  if (!texture) return D3DERR_INVALIDCALL;
  DecodedImage image;
  D3DCAPS9 caps;
  HRESULT hr = Decode(device, data, dataSize, usage, colorKey, &image, &caps);
  if (FAILED(hr)) return hr;
  // Set before the cube is created, so the caller can read it even when a later step fails.
  if (info) *info = image.info;
  IDirect3DCubeTexture9* created = nullptr;
  // The image's width alone sets the side of the cube, since faces are square. A 2D image of 128
  // by 64 with the default size gives sides of 128, and its height is stretched to fit.
  hr = CreateCube(device, TextureLoading::TargetSize(size, image.info.Width, caps.MaxTextureWidth),
                  TextureLoading::LevelCount(mipLevels, image.info), usage,
                  TextureLoading::TextureFormatFor(format, image.info), pool, &created);
  if (SUCCEEDED(hr)) hr = UploadCube(created, image, filter, mipFilter);
  if (FAILED(hr)) {
    // Covers both failures: a null `created` means that no cube was made, otherwise the partly
    // filled one is released. The caller's pointer is left as it was.
    if (created) created->Release();
    return hr;
  }
  *texture = created;
  return D3D_OK;
}

HRESULT D3DXCreateCubeTextureFromFileExA(IDirect3DDevice9* device, const char* file, UINT size,
                                         UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                         DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                         D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                         IDirect3DCubeTexture9** texture) {
  std::vector<uint8_t> bytes;
  if (!device || !file || !texture) return D3DERR_INVALIDCALL;
  // An unreadable file is told apart from a damaged one, which the in-memory form reports as
  // D3DXERR_INVALIDDATA.
  if (!TextureLoading::ReadFile(file, &bytes)) return D3DERR_NOTAVAILABLE;
  return D3DXCreateCubeTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), size, mipLevels,
                                                 usage, format, pool, filter, mipFilter, colorKey, info,
                                                 palette, texture);
}

// Follows the cube loader step by step, but the two filter arguments have no names because
// UploadVolume takes none: it copies fitting levels and point samples the others.
HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT dataSize,
                                                  UINT width, UINT height, UINT depth, UINT mipLevels,
                                                  DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD, DWORD,
                                                  D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY*,
                                                  IDirect3DVolumeTexture9** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  DecodedImage image;
  D3DCAPS9 caps;
  HRESULT hr = Decode(device, data, dataSize, usage, colorKey, &image, &caps);
  if (FAILED(hr)) return hr;
  if (info) *info = image.info;
  IDirect3DVolumeTexture9* created = nullptr;
  // Direct3D gives one limit for volumes, which holds for width, height and depth alike, unlike
  // the separate limits for 2D textures.
  DWORD extent = caps.MaxVolumeExtent;
  hr = CreateVolume(device, TextureLoading::TargetSize(width, image.info.Width, extent),
                    TextureLoading::TargetSize(height, image.info.Height, extent),
                    TextureLoading::TargetSize(depth, image.info.Depth, extent),
                    TextureLoading::LevelCount(mipLevels, image.info), usage,
                    TextureLoading::TextureFormatFor(format, image.info), pool, &created);
  // Upload only after a successful creation, as `created` is null otherwise.
  if (SUCCEEDED(hr)) hr = UploadVolume(created, image);
  if (FAILED(hr)) {
    if (created) created->Release();
    return hr;
  }
  *texture = created;
  return D3D_OK;
}

// Reads the whole file and leaves the rest to the in-memory form. The filters and the palette are
// passed on only to keep the signatures alike; that form uses none of them.
HRESULT D3DXCreateVolumeTextureFromFileExA(IDirect3DDevice9* device, const char* file, UINT width,
                                           UINT height, UINT depth, UINT mipLevels, DWORD usage,
                                           D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                           D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                           IDirect3DVolumeTexture9** texture) {
  std::vector<uint8_t> bytes;
  if (!device || !file || !texture) return D3DERR_INVALIDCALL;
  if (!TextureLoading::ReadFile(file, &bytes)) return D3DERR_NOTAVAILABLE;
  return D3DXCreateVolumeTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), width, height,
                                                   depth, mipLevels, usage, format, pool, filter, mipFilter,
                                                   colorKey, info, palette, texture);
}
