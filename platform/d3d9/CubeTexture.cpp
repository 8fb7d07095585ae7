/*
 * Presents each face of each level of a cube texture as a surface over one shared storage. Create
 * allocates the storage first and then the surfaces, which the texture owns and deletes with
 * itself. Locks and level descriptions go to that same storage.
 */
#include "platform/d3d9/CubeTexture.h"

#include "platform/d3d9/Device.h"
#include "platform/d3d9/Surface.h"

CubeTexture* CubeTexture::Create(IDirect3DDevice9* device, UINT edgeLength, UINT levels, DWORD usage,
                                 D3DFORMAT format, D3DPOOL pool) {
  CubeTexture* texture = new CubeTexture(device, pool);
  if (!texture->storage_.Create(TextureStorage::kCube, edgeLength, edgeLength, 1, levels, usage, format)) {
    delete texture;
    return nullptr;
  }
  // This order fixes the index level * 6 + face used by GetCubeMapSurface: level 2, face 3 is
  // entry 15.
  for (UINT i = 0; i < texture->storage_.LevelCount(); ++i) {
    for (UINT face = 0; face < 6; ++face)
      texture->surfaces_.push_back(new Surface(texture, &texture->storage_, pool, i, face));
  }
  return texture;
}

CubeTexture::~CubeTexture() {
  for (Surface* surface : surfaces_) delete surface;
}

HRESULT CubeTexture::GetDevice(IDirect3DDevice9** device) {
  if (!device) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

HRESULT CubeTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  return storage_.GetLevelDesc(level, pool_, desc);
}

HRESULT CubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) {
  // The cast turns a negative face into a large number, so one comparison rejects both ends.
  if (level >= storage_.LevelCount() || UINT(face) >= 6 || !surface) return D3DERR_INVALIDCALL;
  // The reference is counted on the texture, because the surface lives exactly as long as its
  // owner.
  AddRef();
  *surface = surfaces_[level * 6 + face];
  return D3D_OK;
}

HRESULT CubeTexture::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                              DWORD flags) {
  FlushDraws(device_);
  return storage_.LockRect(level, UINT(face), rect, flags, locked);
}

HRESULT CubeTexture::UnlockRect(D3DCUBEMAP_FACES face, UINT level) {
  return storage_.Unlock(level, UINT(face));
}
