// One vertex-buffer handle's slot; slots are never removed.
#pragma once

#include "platform/d3d9/D3D9.h"

struct VertexBufferSlot {
  int formatIndex;
  IDirect3DVertexBuffer9* buffer;  // null when creation failed
  bool valid;
  UINT vertexCount;
};
