// The reference count every device object shares: Release at zero deletes.
#pragma once

#include "platform/d3d9/D3D9.h"

template <class Interface>
class RefCounted : public Interface {
 public:
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  RefCounted() = default;

 private:
  ULONG references_ = 1;
};
