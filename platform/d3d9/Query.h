// Occlusion and event queries. An occlusion query counts the samples that
// pass between BEGIN and END; it starts signalled with a count of 0, and a
// flushed GetData waits for an issued query, so it always finishes.
#pragma once

#include "platform/d3d9/RefCounted.h"

class Device;

class Query : public RefCounted<IDirect3DQuery9> {
 public:
  Query(Device* device, D3DQUERYTYPE type);
  ~Query() override;
  D3DQUERYTYPE GetType() override { return type_; }
  DWORD GetDataSize() override { return type_ == D3DQUERYTYPE_OCCLUSION ? 4 : sizeof(BOOL); }
  HRESULT Issue(DWORD flags) override;
  HRESULT GetData(void* data, DWORD size, DWORD flags) override;

 private:
  bool Finish(bool wait);

  Device* device_;
  D3DQUERYTYPE type_;
  unsigned name_ = 0;
  bool active_ = false;
  bool pending_ = false;
  uint32_t result_ = 0;
};
