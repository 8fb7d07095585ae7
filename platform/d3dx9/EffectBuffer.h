// A buffer holding a text (compile errors), NUL-terminated.
#pragma once

#include <string>

#include "platform/d3dx9/D3DX9Effect.h"

class EffectBuffer : public ID3DXBuffer {
 public:
  explicit EffectBuffer(const std::string& text) : bytes_(text) {}
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;
  // The text and its terminating NUL.
  void* GetBufferPointer() override { return &bytes_[0]; }
  DWORD GetBufferSize() override { return DWORD(bytes_.size() + 1); }

 private:
  ~EffectBuffer() override = default;
  std::string bytes_;
  ULONG references_ = 1;
};
