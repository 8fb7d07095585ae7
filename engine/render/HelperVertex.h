// The vertex of the editing helpers' shapes: a position and a colour.
#pragma once

#include "platform/d3d9/D3DTypes.h"

struct HelperVertex {
  float x, y, z;
  D3DCOLOR colour;
};

static_assert(sizeof(HelperVertex) == 16, "HelperVertex is 16 bytes");

// Exactly the two fields above (position float3, diffuse colour).
const DWORD HelperVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
