// Saving textures (2D, cube, volume), surfaces and volumes as DDS files,
// each replacing the file at its path whole.
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9Tex.h"
#include "platform/d3dx9/DdsWriter.h"

namespace {

// Bytes per texel for the formats DdsWriter::CanWrite accepts: 1 for L8, 4 for the two 32-bit
// ones, and 2 for R5G6B5, A1R5G5B5, X1R5G5B5 and L16. Anything unlisted counts as 2, so a format
// of another size added to the writer's table needs its own case here.
UINT TexelBytes(D3DFORMAT format) {
  return format == D3DFMT_L8 ? 1 : format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 ? 4 : 2;
}

// Packs the locked rows into the level without padding, as DdsWriter::Level requires. A failed
// lock returns before the level's bytes are touched, and there is nothing to unlock then.
HRESULT CopyLocked(IDirect3DSurface9* surface, const D3DSURFACE_DESC& desc, DdsWriter::Level* level) {
  D3DLOCKED_RECT locked;
  HRESULT hr = surface->LockRect(&locked, nullptr, D3DLOCK_READONLY);
  if (FAILED(hr)) return hr;
  size_t row = size_t(desc.Width) * TexelBytes(desc.Format);
  level->bytes.resize(row * desc.Height);
  for (UINT y = 0; y < desc.Height; ++y) {
    // Pitch is the distance between rows in memory and may exceed the row itself: three R5G6B5
    // texels fill 6 bytes but may sit 8 apart. Copying the surface in one piece would carry that
    // padding into the file.
    memcpy(&level->bytes[y * row], static_cast<const uint8_t*>(locked.pBits) + ptrdiff_t(y) * locked.Pitch,
           row);
  }
  return surface->UnlockRect();
}

// A lockable surface is read directly, a render target through a
// system-memory copy.
HRESULT ReadSurface(IDirect3DSurface9* surface, D3DFORMAT* format, DdsWriter::Level* level) {
  D3DSURFACE_DESC desc;
  HRESULT hr = surface->GetDesc(&desc);
  if (FAILED(hr)) return hr;
  // Refusing here keeps formats that TexelBytes cannot size, such as compressed blocks, away from
  // the copy below.
  if (!DdsWriter::CanWrite(desc.Format)) return D3DERR_INVALIDCALL;
  *format = desc.Format;
  level->width = desc.Width;
  level->height = desc.Height;
  if (!(desc.Usage & D3DUSAGE_RENDERTARGET)) return CopyLocked(surface, desc, level);
  IDirect3DDevice9* device = nullptr;
  IDirect3DSurface9* copy = nullptr;
  hr = surface->GetDevice(&device);
  if (SUCCEEDED(hr)) {
    // GetRenderTargetData needs a system-memory target of the same size and format, so the copy
    // takes both from the source's description.
    hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                             nullptr);
  }
  if (SUCCEEDED(hr)) hr = device->GetRenderTargetData(surface, copy);
  if (SUCCEEDED(hr)) hr = CopyLocked(copy, desc, level);
  // Both pointers start null, so whichever step failed, just the references obtained are given up.
  // GetDevice adds one to the device, which must be released too.
  if (copy) copy->Release();
  if (device) device->Release();
  return hr;
}

HRESULT ReadVolume(IDirect3DVolume9* volume, D3DFORMAT* format, DdsWriter::Level* level) {
  D3DVOLUME_DESC desc;
  D3DLOCKED_BOX locked;
  HRESULT hr = volume->GetDesc(&desc);
  if (FAILED(hr)) return hr;
  if (!DdsWriter::CanWrite(desc.Format)) return D3DERR_INVALIDCALL;
  hr = volume->LockBox(&locked, nullptr, D3DLOCK_READONLY);
  if (FAILED(hr)) return hr;
  *format = desc.Format;
  *level = {desc.Width, desc.Height, {}, desc.Depth};
  size_t row = size_t(desc.Width) * TexelBytes(desc.Format);
  level->bytes.resize(row * desc.Height * desc.Depth);
  uint8_t* into = level->bytes.data();
  for (UINT z = 0; z < desc.Depth; ++z) {
    // Slices and rows each have their own pitch, while the destination advances by one packed row
    // at a time, which leaves the slices front to back with no gaps.
    const uint8_t* slice = static_cast<const uint8_t*>(locked.pBits) + ptrdiff_t(z) * locked.SlicePitch;
    for (UINT y = 0; y < desc.Height; ++y, into += row)
      memcpy(into, slice + ptrdiff_t(y) * locked.RowPitch, row);
  }
  return volume->UnlockBox();
}

// Every level of a 2D texture, or of each cube face in turn.
HRESULT ReadSurfaces(IDirect3DBaseTexture9* texture, D3DFORMAT* format,
                     std::vector<DdsWriter::Level>* levels) {
  bool cube = texture->GetType() == D3DRTYPE_CUBETEXTURE;
  UINT count = texture->GetLevelCount();
  // A cube holds six chains of equal length, stored face after face as DdsWriter::Write expects.
  // With 4 levels there are 24 entries, and entry 9 is face 9 / 4 = 2, level 9 % 4 = 1.
  levels->resize(size_t(count) * (cube ? 6 : 1));
  for (UINT i = 0; i < levels->size(); ++i) {
    IDirect3DSurface9* surface = nullptr;
    HRESULT hr = cube ? static_cast<IDirect3DCubeTexture9*>(texture)->GetCubeMapSurface(
                            D3DCUBEMAP_FACES(i / count), i % count, &surface)
                      : static_cast<IDirect3DTexture9*>(texture)->GetSurfaceLevel(i, &surface);
    if (SUCCEEDED(hr)) {
      hr = ReadSurface(surface, format, &(*levels)[i]);
      // Released before the result is looked at, so a level that fails to read does not keep its
      // reference.
      surface->Release();
    }
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}

HRESULT ReadVolumes(IDirect3DVolumeTexture9* texture, D3DFORMAT* format,
                    std::vector<DdsWriter::Level>* levels) {
  levels->resize(texture->GetLevelCount());
  for (UINT i = 0; i < levels->size(); ++i) {
    IDirect3DVolume9* volume = nullptr;
    HRESULT hr = texture->GetVolumeLevel(i, &volume);
    if (SUCCEEDED(hr)) {
      hr = ReadVolume(volume, format, &(*levels)[i]);
      volume->Release();
    }
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}

// Builds the whole file in memory first. An empty string means the writer refused the format or
// the level list, and the path is then left untouched.
HRESULT WriteFile(const char* file, D3DFORMAT format, const std::vector<DdsWriter::Level>& levels,
                  DdsWriter::Kind kind) {
  std::string bytes = DdsWriter::Write(format, levels, kind);
  if (bytes.empty()) return D3DERR_INVALIDCALL;
  return ReplaceFileAtomically(ResolvePath(file), bytes, 0666) ? D3D_OK : D3DERR_INVALIDCALL;
}

}  // namespace

HRESULT D3DXSaveSurfaceToFileA(const char* file, D3DXIMAGE_FILEFORMAT fileFormat, IDirect3DSurface9* surface,
                               const PALETTEENTRY* palette, const RECT* rect) {
  if (!file || !surface || fileFormat != D3DXIFF_DDS || rect) return D3DERR_INVALIDCALL;
  std::vector<DdsWriter::Level> levels(1);
  D3DFORMAT format = D3DFMT_UNKNOWN;
  HRESULT hr = ReadSurface(surface, &format, &levels[0]);
  return FAILED(hr) ? hr : WriteFile(file, format, levels, DdsWriter::k2D);
}

HRESULT D3DXSaveTextureToFileA(const char* file, D3DXIMAGE_FILEFORMAT fileFormat,
                               IDirect3DBaseTexture9* texture, const PALETTEENTRY* palette) {
  if (!file || !texture || fileFormat != D3DXIFF_DDS) return D3DERR_INVALIDCALL;
  std::vector<DdsWriter::Level> levels;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  HRESULT hr;
  DdsWriter::Kind kind;
  // The type decides which interface the base pointer may be cast to. Each case sets both kind and
  // hr, and the default returns, so neither is read unset below.
  switch (texture->GetType()) {
    case D3DRTYPE_TEXTURE:
      kind = DdsWriter::k2D;
      hr = ReadSurfaces(texture, &format, &levels);
      break;
    case D3DRTYPE_CUBETEXTURE:
      kind = DdsWriter::kCube;
      hr = ReadSurfaces(texture, &format, &levels);
      break;
    case D3DRTYPE_VOLUMETEXTURE:
      kind = DdsWriter::kVolume;
      hr = ReadVolumes(static_cast<IDirect3DVolumeTexture9*>(texture), &format, &levels);
      break;
    default:
      return D3DERR_INVALIDCALL;
  }
  return FAILED(hr) ? hr : WriteFile(file, format, levels, kind);
}

HRESULT D3DXSaveVolumeToFileA(const char* file, D3DXIMAGE_FILEFORMAT fileFormat, IDirect3DVolume9* volume,
                              const PALETTEENTRY* palette, const D3DBOX* box) {
  // A single volume becomes a volume file of one level, with the depth ReadVolume found. A box is
  // refused, not ignored.
  if (!file || !volume || fileFormat != D3DXIFF_DDS || box) return D3DERR_INVALIDCALL;
  std::vector<DdsWriter::Level> levels(1);
  D3DFORMAT format = D3DFMT_UNKNOWN;
  HRESULT hr = ReadVolume(volume, &format, &levels[0]);
  return FAILED(hr) ? hr : WriteFile(file, format, levels, DdsWriter::kVolume);
}
