/*
 * Builds a volume texture and its per-level objects, and routes description and lock calls to the
 * shared storage. The level objects live exactly as long as the texture and have no count of their
 * own.
 */
#include "platform/d3d9/VolumeTexture.h"

#include "platform/d3d9/Device.h"
#include "platform/d3d9/Volume.h"

VolumeTexture* VolumeTexture::Create(IDirect3DDevice9* device, UINT width, UINT height, UINT depth,
                                     UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool) {
  VolumeTexture* texture = new VolumeTexture(device, pool);
  if (!texture->storage_.Create(TextureStorage::kVolume, width, height, depth, levels, usage, format)) {
    delete texture;
    return nullptr;
  }
  // Uses the storage's level count, not the argument, so every stored level gets exactly one
  // object.
  for (UINT i = 0; i < texture->storage_.LevelCount(); ++i)
    texture->volumes_.push_back(new Volume(texture, i));
  return texture;
}

VolumeTexture::~VolumeTexture() {
  for (Volume* volume : volumes_) delete volume;
}

HRESULT VolumeTexture::GetDevice(IDirect3DDevice9** device) {
  if (!device) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

HRESULT VolumeTexture::GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) {
  return storage_.GetVolumeDesc(level, pool_, desc);
}

HRESULT VolumeTexture::GetVolumeLevel(UINT level, IDirect3DVolume9** volume) {
  if (level >= volumes_.size() || !volume) return D3DERR_INVALIDCALL;
  // Counts the texture itself, because releasing the returned volume forwards to the texture's
  // Release.
  AddRef();
  *volume = volumes_[level];
  return D3D_OK;
}

HRESULT VolumeTexture::LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) {
  FlushDraws(device_);
  // A volume has a single face, hence face 0 here and in the unlock.
  return storage_.Lock(level, 0, box, flags, locked);
}

HRESULT VolumeTexture::UnlockBox(UINT level) { return storage_.Unlock(level, 0); }
