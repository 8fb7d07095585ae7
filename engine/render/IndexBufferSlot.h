// One 16-bit index-buffer handle's slot; slots are never removed.
#pragma once

#include "platform/d3d9/D3D9.h"

struct IndexBufferSlot {
  IDirect3DIndexBuffer9* buffer;  // null when creation failed
  bool valid;
  UINT indexCount;
};
