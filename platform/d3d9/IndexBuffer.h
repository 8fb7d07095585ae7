// A 16- or 32-bit index buffer; every pool behaves as managed.
#pragma once

#include "platform/d3d9/BufferStorage.h"
#include "platform/d3d9/RefCounted.h"

// Ties the bytes of an index buffer to the descriptor it was created with: locks go to the
// storage, while the descriptor stays as constructed and decides the index width.
class IndexBuffer : public RefCounted<IDirect3DIndexBuffer9> {
 public:
  IndexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override { return storage_.Unlock(); }
  HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

  BufferStorage& Storage() { return storage_; }
  // Any format but D3DFMT_INDEX32 counts as two bytes.
  UINT IndexSize() const { return desc_.Format == D3DFMT_INDEX32 ? 4 : 2; }

 private:
  IDirect3DDevice9* device_;
  BufferStorage storage_;
  D3DINDEXBUFFER_DESC desc_;
};
