/*
 * Passes each call on to the owning texture, with the level index where one is needed. Reference
 * counts are the texture's too, so holding a level keeps the whole texture alive.
 */
#include "platform/d3d9/Volume.h"

#include "platform/d3d9/VolumeTexture.h"

ULONG Volume::AddRef() { return container_->AddRef(); }

ULONG Volume::Release() { return container_->Release(); }

HRESULT Volume::GetDevice(IDirect3DDevice9** device) { return container_->GetDevice(device); }

HRESULT Volume::GetDesc(D3DVOLUME_DESC* desc) { return container_->GetLevelDesc(level_, desc); }

HRESULT Volume::LockBox(D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) {
  return container_->LockBox(level_, locked, box, flags);
}

HRESULT Volume::UnlockBox() { return container_->UnlockBox(level_); }
