/*
 * Joins one storage with one surface per level and hands both out under a single reference count.
 * Locks through the texture or through a level's surface reach the same storage.
 */
#include "platform/d3d9/Texture.h"

#include "platform/d3d9/Device.h"
#include "platform/d3d9/Surface.h"

Texture* Texture::Create(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                         D3DFORMAT format, D3DPOOL pool) {
  Texture* texture = new Texture(device, pool);
  // The storage fails before it creates an OpenGL object, so deleting the half-built texture is
  // enough.
  if (!texture->storage_.Create(TextureStorage::k2D, width, height, 1, levels, usage, format)) {
    delete texture;
    return nullptr;
  }
  for (UINT i = 0; i < texture->storage_.LevelCount(); ++i)
    texture->surfaces_.push_back(new Surface(texture, &texture->storage_, pool, i, 0));
  return texture;
}

Texture::~Texture() {
  // Deleted directly, since Release() on a level would go back to this texture.
  for (Surface* surface : surfaces_) delete surface;
}

HRESULT Texture::GetDevice(IDirect3DDevice9** device) {
  if (!device) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  return storage_.GetLevelDesc(level, pool_, desc);
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
  if (level >= surfaces_.size() || !surface) return D3DERR_INVALIDCALL;
  // The reference the caller receives is counted on the texture, because the level's Release()
  // gives it back there.
  AddRef();
  *surface = surfaces_[level];
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  FlushDraws(device_);
  return storage_.LockRect(level, 0, rect, flags, locked);
}

HRESULT Texture::UnlockRect(UINT level) { return storage_.Unlock(level, 0); }
