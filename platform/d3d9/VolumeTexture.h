// A volume texture: its levels (each width x height x depth texels) in a
// TextureStorage, each level a Volume. Volumes are never render targets.
#pragma once

#include <vector>

#include "platform/d3d9/RefCounted.h"
#include "platform/d3d9/TextureStorage.h"

class Volume;

class VolumeTexture : public RefCounted<IDirect3DVolumeTexture9> {
 public:
  // Null when the format is not implemented, a size is 0 or too large, or
  // render-target or depth usage is asked for.
  static VolumeTexture* Create(IDirect3DDevice9* device, UINT width, UINT height, UINT depth, UINT levels,
                               DWORD usage, D3DFORMAT format, D3DPOOL pool);
  ~VolumeTexture() override;

  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VOLUMETEXTURE; }
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  DWORD GetLevelCount() override { return storage_.LevelCount(); }
  HRESULT GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) override;
  HRESULT GetVolumeLevel(UINT level, IDirect3DVolume9** volume) override;
  HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) override;
  HRESULT UnlockBox(UINT level) override;

  TextureStorage& Storage() { return storage_; }
  D3DPOOL Pool() const { return pool_; }

 private:
  VolumeTexture(IDirect3DDevice9* device, D3DPOOL pool) : device_(device), pool_(pool) {}

  IDirect3DDevice9* device_;
  D3DPOOL pool_;
  TextureStorage storage_;
  std::vector<Volume*> volumes_;
};
