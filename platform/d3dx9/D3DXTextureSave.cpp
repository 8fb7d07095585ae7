// Saving textures and surfaces as DDS files.
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/d3dx9/D3DX9Tex.h"
#include "platform/d3dx9/DdsWriter.h"

namespace {

UINT TexelBytes(D3DFORMAT format) {
  return format == D3DFMT_L8 ? 1 : format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 ? 4 : 2;
}

HRESULT CopyLocked(IDirect3DSurface9* surface, const D3DSURFACE_DESC& desc, DdsWriter::Level* level) {
  D3DLOCKED_RECT locked;
  HRESULT hr = surface->LockRect(&locked, nullptr, D3DLOCK_READONLY);
  if (FAILED(hr)) return hr;
  size_t row = size_t(desc.Width) * TexelBytes(desc.Format);
  level->bytes.resize(row * desc.Height);
  for (UINT y = 0; y < desc.Height; ++y) {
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
  if (!DdsWriter::CanWrite(desc.Format)) return D3DERR_INVALIDCALL;
  *format = desc.Format;
  level->width = desc.Width;
  level->height = desc.Height;
  if (!(desc.Usage & D3DUSAGE_RENDERTARGET)) return CopyLocked(surface, desc, level);
  IDirect3DDevice9* device = nullptr;
  IDirect3DSurface9* copy = nullptr;
  hr = surface->GetDevice(&device);
  if (SUCCEEDED(hr)) {
    hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                             nullptr);
  }
  if (SUCCEEDED(hr)) hr = device->GetRenderTargetData(surface, copy);
  if (SUCCEEDED(hr)) hr = CopyLocked(copy, desc, level);
  if (copy) copy->Release();
  if (device) device->Release();
  return hr;
}

HRESULT WriteFile(const char* file, D3DFORMAT format, const std::vector<DdsWriter::Level>& levels) {
  std::string bytes = DdsWriter::Write(format, levels);
  std::string path = ResolvePath(file);
  std::unique_ptr<FILE, int (*)(FILE*)> f(fopen(path.c_str(), "wb"), fclose);
  if (!f || fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

}  // namespace

HRESULT D3DXSaveSurfaceToFileA(const char* file, D3DXIMAGE_FILEFORMAT fileFormat, IDirect3DSurface9* surface,
                               const PALETTEENTRY* palette, const RECT* rect) {
  if (!file || !surface || fileFormat != D3DXIFF_DDS || rect) return D3DERR_INVALIDCALL;
  std::vector<DdsWriter::Level> levels(1);
  D3DFORMAT format = D3DFMT_UNKNOWN;
  HRESULT hr = ReadSurface(surface, &format, &levels[0]);
  return FAILED(hr) ? hr : WriteFile(file, format, levels);
}

HRESULT D3DXSaveTextureToFileA(const char* file, D3DXIMAGE_FILEFORMAT fileFormat,
                               IDirect3DBaseTexture9* texture, const PALETTEENTRY* palette) {
  if (!file || !texture || fileFormat != D3DXIFF_DDS || texture->GetType() != D3DRTYPE_TEXTURE) {
    return D3DERR_INVALIDCALL;
  }
  auto* texture2d = static_cast<IDirect3DTexture9*>(texture);
  std::vector<DdsWriter::Level> levels(texture2d->GetLevelCount());
  D3DFORMAT format = D3DFMT_UNKNOWN;
  for (UINT i = 0; i < levels.size(); ++i) {
    IDirect3DSurface9* surface = nullptr;
    HRESULT hr = texture2d->GetSurfaceLevel(i, &surface);
    if (SUCCEEDED(hr)) {
      hr = ReadSurface(surface, &format, &levels[i]);
      surface->Release();
    }
    if (FAILED(hr)) return hr;
  }
  return WriteFile(file, format, levels);
}

HRESULT D3DXSaveVolumeToFileA(const char*, D3DXIMAGE_FILEFORMAT, IDirect3DVolume9*, const PALETTEENTRY*,
                              const D3DBOX*) {
  return D3DERR_NOTAVAILABLE;
}
