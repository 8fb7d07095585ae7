// A cube texture: six square faces per level in a TextureStorage, each face
// of each level a surface (render-target cubes are drawn into face by face).
#pragma once

#include <vector>

#include "platform/d3d9/RefCounted.h"
#include "platform/d3d9/TextureStorage.h"

class Surface;

class CubeTexture : public RefCounted<IDirect3DCubeTexture9> {
 public:
  // Null when the format is not implemented or the size is 0 or too large.
  static CubeTexture* Create(IDirect3DDevice9* device, UINT edgeLength, UINT levels, DWORD usage,
                             D3DFORMAT format, D3DPOOL pool);
  ~CubeTexture() override;

  D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  DWORD GetLevelCount() override { return storage_.LevelCount(); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                   DWORD flags) override;
  HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override;

  TextureStorage& Storage() { return storage_; }

 private:
  CubeTexture(IDirect3DDevice9* device, D3DPOOL pool) : device_(device), pool_(pool) {}

  IDirect3DDevice9* device_;
  D3DPOOL pool_;
  TextureStorage storage_;
  // Level by level, six faces each.
  std::vector<Surface*> surfaces_;
};
