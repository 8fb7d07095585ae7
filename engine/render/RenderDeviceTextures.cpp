// The device side of the texture manager: images loaded by their kind,
// created targets and depth surfaces, surfaces, render targets, copies,
// locks, saving and filling.
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureSlot.h"

namespace {

// Loaded images live in the managed pool and survive a device reset.
const D3DPOOL ImagePool = D3DPOOL_MANAGED;
// Created textures and surfaces live in the default pool.
const D3DPOOL TargetPool = D3DPOOL_DEFAULT;

// The null test comes first, so a null texture is simply not flat and GetType is not called on it.
bool IsFlat(IDirect3DBaseTexture9* texture) { return texture && texture->GetType() == D3DRTYPE_TEXTURE; }

// The GetType check is what makes the static_cast valid, because cube and volume textures share
// the same base interface.
IDirect3DTexture9* AsFlat(IDirect3DBaseTexture9* texture) {
  return IsFlat(texture) ? static_cast<IDirect3DTexture9*>(texture) : nullptr;
}

// GetSurfaceLevel adds a reference, so the caller must release the surface. On the
// D3DERR_INVALIDCALL path the output is not written, which is why callers set their pointer to
// null beforehand.
HRESULT LevelZero(IDirect3DBaseTexture9* texture, IDirect3DSurface9** surface) {
  IDirect3DTexture9* flat = AsFlat(texture);
  if (!flat) return D3DERR_INVALIDCALL;
  return flat->GetSurfaceLevel(0, surface);
}

}  // namespace

// Reads the image header first, because each resource kind needs its own D3DX creation call and
// interface type. The caller owns the resulting texture. A failure before creation leaves *type
// untouched, while a failed creation still sets it and leaves *texture null.
HRESULT RenderDevice::LoadTextureFromMemory(IDirect3DBaseTexture9** texture, const void* bytes, UINT size,
                                            TextureType* type, UINT width, UINT height, D3DFORMAT format,
                                            UINT mipLevels) {
  *texture = nullptr;
  if (!device) return D3DERR_INVALIDCALL;
  D3DXIMAGE_INFO info = {};
  HRESULT result = D3DXGetImageInfoFromFileInMemory(bytes, size, &info);
  if (FAILED(result)) return result;
  if (info.ResourceType == D3DRTYPE_VOLUMETEXTURE) {
    IDirect3DVolumeTexture9* volume = nullptr;
    // The depth comes from the image header since the caller passes only width and height.
    result = D3DXCreateVolumeTextureFromFileInMemoryEx(device, bytes, size, width, height, info.Depth,
                                                       mipLevels, 0, format, ImagePool, D3DX_DEFAULT,
                                                       D3DX_DEFAULT, 0, nullptr, nullptr, &volume);
    *texture = volume;
    *type = TextureVolume;
  } else if (info.ResourceType == D3DRTYPE_CUBETEXTURE) {
    IDirect3DCubeTexture9* cube = nullptr;
    // Cube faces are square, so width serves as the edge length and height is ignored.
    result =
        D3DXCreateCubeTextureFromFileInMemoryEx(device, bytes, size, width, mipLevels, 0, format, ImagePool,
                                                D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &cube);
    *texture = cube;
    *type = TextureCube;
  } else {
    IDirect3DTexture9* flat = nullptr;
    // A kind that is neither volume nor cube ends up here and is loaded as a flat texture.
    result = D3DXCreateTextureFromFileInMemoryEx(device, bytes, size, width, height, mipLevels, 0, format,
                                                 ImagePool, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                 &flat);
    *texture = flat;
    *type = Texture2D;
  }
  return result;
}

// Follows the same steps as LoadTextureFromMemory, with D3DX opening the file once for the header
// and again for the pixels. A missing or unreadable file returns at the header check, with
// *texture null and *type unchanged.
HRESULT RenderDevice::LoadTextureFromFile(IDirect3DBaseTexture9** texture, const char* file,
                                          TextureType* type, UINT width, UINT height, D3DFORMAT format,
                                          UINT mipLevels) {
  *texture = nullptr;
  if (!device) return D3DERR_INVALIDCALL;
  D3DXIMAGE_INFO info = {};
  HRESULT result = D3DXGetImageInfoFromFile(file, &info);
  if (FAILED(result)) return result;
  if (info.ResourceType == D3DRTYPE_VOLUMETEXTURE) {
    IDirect3DVolumeTexture9* volume = nullptr;
    // As in the memory version, only the depth is taken from the header; the other sizes are the
    // caller's.
    result = D3DXCreateVolumeTextureFromFileEx(device, file, width, height, info.Depth, mipLevels, 0, format,
                                               ImagePool, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                               &volume);
    *texture = volume;
    *type = TextureVolume;
  } else if (info.ResourceType == D3DRTYPE_CUBETEXTURE) {
    IDirect3DCubeTexture9* cube = nullptr;
    result = D3DXCreateCubeTextureFromFileEx(device, file, width, mipLevels, 0, format, ImagePool,
                                             D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &cube);
    *texture = cube;
    *type = TextureCube;
  } else {
    IDirect3DTexture9* flat = nullptr;
    result = D3DXCreateTextureFromFileEx(device, file, width, height, mipLevels, 0, format, ImagePool,
                                         D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &flat);
    *texture = flat;
    *type = Texture2D;
  }
  return result;
}

// Creates an empty texture with a single mip level in the default pool, so it has to be released
// before a device reset and created again afterwards. The slot's old pointer is overwritten
// without a Release, so the caller must have released it already. Only slot->texture is written;
// the slot's type is left to the caller.
HRESULT RenderDevice::CreateTextureResource(TextureSlot* slot, UINT width, UINT height, TextureType type,
                                            D3DFORMAT format) {
  slot->texture = nullptr;
  if (!device) return D3DERR_INVALIDCALL;
  // This result stands for a type that neither branch handles, such as TextureVolume, and the slot
  // then keeps a null texture.
  HRESULT result = E_FAIL;
  if (type == Texture2D || type == TextureRenderTarget) {
    // Dynamic usage is what allows a default-pool texture to be locked by LockTextureRect with the
    // discard flag. A render target cannot be dynamic, so it gets the other usage.
    DWORD usage = type == Texture2D ? D3DUSAGE_DYNAMIC : D3DUSAGE_RENDERTARGET;
    IDirect3DTexture9* flat = nullptr;
    result = D3DXCreateTexture(device, width, height, 1, usage, format, TargetPool, &flat);
    slot->texture = flat;
  } else if (type == TextureCube || type == TextureCubeRenderTarget) {
    DWORD usage = type == TextureCube ? 0 : D3DUSAGE_RENDERTARGET;
    IDirect3DCubeTexture9* cube = nullptr;
    // Only width is used, as the edge of all six faces.
    result = D3DXCreateCubeTexture(device, width, 1, usage, format, TargetPool, &cube);
    slot->texture = cube;
  }
  return result;
}

// Fills slot->depthSurface and not slot->texture, so this surface is freed through ReleaseSurface.
// ReleaseTextureResource refuses depth slots.
HRESULT RenderDevice::CreateDepthSurface(TextureSlot* slot, UINT width, UINT height) {
  slot->depthSurface = nullptr;
  if (!device) return D3DERR_INVALIDCALL;
  // The FALSE argument turns discard off, so the depth contents remain valid after another depth
  // surface has been bound.
  return device->CreateDepthStencilSurface(width, height, DepthSurfaceFormat, D3DMULTISAMPLE_NONE, 0, FALSE,
                                           &slot->depthSurface, nullptr);
}

// Drops the slot's one reference and clears the pointer, so a second call returns
// D3DERR_INVALIDCALL instead of releasing twice.
HRESULT RenderDevice::ReleaseTextureResource(TextureSlot* slot, TextureType type) {
  if (type == TextureDepthStencil || !slot->texture) return D3DERR_INVALIDCALL;
  slot->texture->Release();
  slot->texture = nullptr;
  return D3D_OK;
}

// Takes the address of the pointer so that it can be nulled along with the release, which makes a
// repeated call harmless. The pointer argument itself must not be null.
HRESULT RenderDevice::ReleaseSurface(IDirect3DSurface9** surface) {
  if (!*surface) return D3DERR_INVALIDCALL;
  (*surface)->Release();
  *surface = nullptr;
  return D3D_OK;
}

// Writes DDS whatever extension the file name has, choosing the D3DX call by what the slot holds:
// a depth surface, a volume, or a flat or cube texture.
HRESULT RenderDevice::SaveTextureToFile(const TextureSlot& slot, const char* file) {
  if (slot.type == TextureDepthStencil) {
    if (!slot.depthSurface) return D3DERR_INVALIDCALL;
    return D3DXSaveSurfaceToFile(file, D3DXIFF_DDS, slot.depthSurface, nullptr, nullptr);
  }
  if (!slot.texture || slot.type == TextureIfl) return D3DERR_INVALIDCALL;
  if (slot.texture->GetType() != D3DRTYPE_VOLUMETEXTURE)
    return D3DXSaveTextureToFile(file, D3DXIFF_DDS, slot.texture, nullptr);
  IDirect3DVolume9* volume = nullptr;
  // For a volume only the top mip level is saved. GetVolumeLevel adds a reference, which the
  // Release below gives back whether or not the save succeeded.
  HRESULT result = static_cast<IDirect3DVolumeTexture9*>(slot.texture)->GetVolumeLevel(0, &volume);
  if (FAILED(result)) return result;
  result = D3DXSaveVolumeToFile(file, D3DXIFF_DDS, volume, nullptr, nullptr);
  volume->Release();
  return result;
}

// Locks a whole level of a flat texture. The old contents are discarded, so the caller must write
// every texel it needs and then call UnlockTextureRect with the same level.
HRESULT RenderDevice::LockTextureRect(IDirect3DBaseTexture9* texture, D3DLOCKED_RECT* locked, UINT level) {
  IDirect3DTexture9* flat = AsFlat(texture);
  if (!flat) return D3DERR_INVALIDCALL;
  // Direct3D accepts the discard flag only for dynamic textures, such as those
  // CreateTextureResource makes for Texture2D.
  return flat->LockRect(level, locked, nullptr, D3DLOCK_DISCARD);
}

HRESULT RenderDevice::UnlockTextureRect(IDirect3DBaseTexture9* texture, UINT level) {
  IDirect3DTexture9* flat = AsFlat(texture);
  if (!flat) return D3DERR_INVALIDCALL;
  return flat->UnlockRect(level);
}

// The meaning of faceOrLevel depends on the texture: a mip level for a flat one, a face for a
// cube. For example, 2 is the third mip level of a flat texture but the +Y face of a cube. The
// caller must release the returned surface.
HRESULT RenderDevice::GetTextureSurface(const TextureSlot& slot, UINT faceOrLevel,
                                        IDirect3DSurface9** surface) {
  *surface = nullptr;
  if (!slot.texture) return D3DERR_INVALIDCALL;
  switch (slot.texture->GetType()) {
    case D3DRTYPE_TEXTURE:
      return static_cast<IDirect3DTexture9*>(slot.texture)->GetSurfaceLevel(faceOrLevel, surface);
    case D3DRTYPE_CUBETEXTURE:
      // Cube faces are taken at mip level 0 only.
      return static_cast<IDirect3DCubeTexture9*>(slot.texture)
          ->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(faceOrLevel), 0, surface);
    default:
      return D3DERR_INVALIDCALL;
  }
}

HRESULT RenderDevice::SetRenderTarget(IDirect3DSurface9* colour, IDirect3DSurface9* depth) {
  // Without a colour target the current one and its depth stay as they are.
  if (!device || !colour) return D3DERR_INVALIDCALL;
  // Colour goes first, so if it is refused the old depth surface stays bound. Direct3D also resets
  // the viewport to the full size of the new target here, so a custom viewport has to be set after
  // this call.
  HRESULT result = device->SetRenderTarget(0, colour);
  if (FAILED(result)) return result;
  // A null depth is allowed and unbinds the depth buffer. If this call fails, the new colour
  // target is already in place.
  return device->SetDepthStencilSurface(depth);
}

HRESULT RenderDevice::GetRenderTarget(IDirect3DSurface9** surface) {
  *surface = nullptr;
  if (!device) return D3DERR_INVALIDCALL;
  // Direct3D adds a reference to the returned surface. A caller that saves the target in order to
  // restore it later must release it afterwards.
  return device->GetRenderTarget(0, surface);
}

HRESULT RenderDevice::GetDepthStencilSurface(IDirect3DSurface9** surface) {
  *surface = nullptr;
  if (!device) return D3DERR_INVALIDCALL;
  // The surface carries a reference for the caller to release. With no depth buffer bound,
  // Direct3D returns D3DERR_NOTFOUND and the output stays null.
  return device->GetDepthStencilSurface(surface);
}

// Copies the top level of one flat texture over the whole top level of another, scaling with
// linear filtering when the sizes differ. StretchRect needs default-pool surfaces and a
// render-target texture as destination, so managed images from the load functions do not qualify.
HRESULT RenderDevice::StretchTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) {
  if (!device) return D3DERR_INVALIDCALL;
  IDirect3DSurface9* from = nullptr;
  IDirect3DSurface9* to = nullptr;
  HRESULT result = LevelZero(source, &from);
  // Each step runs only if the one before it succeeded, and the null checks below release just the
  // surfaces that were obtained.
  if (SUCCEEDED(result)) result = LevelZero(destination, &to);
  if (SUCCEEDED(result)) result = device->StretchRect(from, nullptr, to, nullptr, D3DTEXF_LINEAR);
  if (from) from->Release();
  if (to) to->Release();
  return result;
}

// Copies the swap chain's first back buffer into a flat render-target texture, scaled to fit. It
// has to run before presenting, since a discarding swap chain does not keep the back buffer's
// contents afterwards.
HRESULT RenderDevice::CopyBackBufferToTexture(IDirect3DBaseTexture9* destination) {
  if (!device) return D3DERR_INVALIDCALL;
  IDirect3DSurface9* backBuffer = nullptr;
  IDirect3DSurface9* to = nullptr;
  HRESULT result = device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
  if (SUCCEEDED(result)) result = LevelZero(destination, &to);
  if (SUCCEEDED(result)) result = device->StretchRect(backBuffer, nullptr, to, nullptr, D3DTEXF_LINEAR);
  if (backBuffer) backBuffer->Release();
  if (to) to->Release();
  return result;
}

HRESULT RenderDevice::FillTexture(IDirect3DBaseTexture9* texture, LPD3DXFILL2D function, void* data) {
  IDirect3DTexture9* flat = AsFlat(texture);
  if (!flat) return D3DERR_INVALIDCALL;
  // D3DX calls the function for every texel of every mip level and hands it data unchanged, so the
  // callback must know what data points to.
  return D3DXFillTexture(flat, function, data);
}
