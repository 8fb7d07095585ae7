// A vertex buffer; every pool behaves as managed (contents kept in memory).
#pragma once

#include "platform/d3d9/BufferStorage.h"
#include "platform/d3d9/RefCounted.h"

class VertexBuffer : public RefCounted<IDirect3DVertexBuffer9> {
 public:
  VertexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override { return storage_.Unlock(); }
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

  // Reaches the same storage that Lock and Unlock work on.
  BufferStorage& Storage() { return storage_; }

 private:
  // Kept without taking a reference; GetDevice adds one only on behalf of its caller.
  IDirect3DDevice9* device_;
  BufferStorage storage_;
  // Usage, pool and vertex format are only recorded here for GetDesc; the storage is given just
  // the length.
  D3DVERTEXBUFFER_DESC desc_;
};
