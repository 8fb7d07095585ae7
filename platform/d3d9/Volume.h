// One level of a volume texture, counted with its texture.
#pragma once

#include "platform/d3d9/D3D9.h"

class VolumeTexture;

class Volume : public IDirect3DVolume9 {
 public:
  Volume(VolumeTexture* container, UINT level) : container_(container), level_(level) {}
  ~Volume() override = default;

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  HRESULT GetDesc(D3DVOLUME_DESC* desc) override;
  HRESULT LockBox(D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) override;
  HRESULT UnlockBox() override;

 private:
  // A plain back pointer: the texture deletes its volumes in its destructor, so a counted
  // reference here would form a cycle that keeps both alive.
  VolumeTexture* container_;
  UINT level_;
};
