// A 2D texture: its levels in a TextureStorage, each level a surface.
#pragma once

#include <vector>

#include "platform/d3d9/RefCounted.h"
#include "platform/d3d9/TextureStorage.h"

class Surface;

class Texture : public RefCounted<IDirect3DTexture9> {
 public:
  // Null when the format is not implemented or a size is 0 or too large.
  static Texture* Create(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                         D3DFORMAT format, D3DPOOL pool);
  ~Texture() override;

  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  DWORD GetLevelCount() override { return storage_.LevelCount(); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;

  TextureStorage& Storage() { return storage_; }

 private:
  Texture(IDirect3DDevice9* device, D3DPOOL pool) : device_(device), pool_(pool) {}

  IDirect3DDevice9* device_;
  D3DPOOL pool_;
  TextureStorage storage_;
  std::vector<Surface*> surfaces_;
};
