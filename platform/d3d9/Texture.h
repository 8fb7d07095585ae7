// A 2D texture. Lockable textures keep each level in memory and copy a
// changed level to OpenGL when a draw binds them; render-target textures
// live in OpenGL only and are drawn into through their level surfaces.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/RefCounted.h"
#include "platform/d3d9/TextureFormat.h"

class Surface;

class Texture : public RefCounted<IDirect3DTexture9> {
 public:
  // Null when the format is not implemented or a size is 0.
  static Texture* Create(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                         D3DFORMAT format, D3DPOOL pool);
  ~Texture() override;

  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  DWORD GetLevelCount() override { return DWORD(levels_.size()); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;

  // The OpenGL texture with every changed level uploaded.
  unsigned Upload();
  unsigned Name() const { return name_; }
  bool Lockable() const { return lockable_; }
  // Texels of one level in the texture's own format, rows top first.
  bool ReadLevel(UINT level, std::vector<uint8_t>* bytes, UINT* pitch);

 private:
  struct Level {
    UINT width, height, pitch;
    std::vector<uint8_t> bytes;
    bool dirty;
    int locks;
  };
  Texture(IDirect3DDevice9* device, const TextureFormat& glFormat, D3DFORMAT format, DWORD usage,
          D3DPOOL pool);

  IDirect3DDevice9* device_;
  TextureFormat glFormat_;
  D3DFORMAT format_;
  DWORD usage_;
  D3DPOOL pool_;
  bool lockable_;
  unsigned name_ = 0;
  std::vector<Level> levels_;
  std::vector<Surface*> surfaces_;
  bool dirty_ = false;
};
