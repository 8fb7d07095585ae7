// The vertex of static meshes: position, normal, colour, one texture coordinate.
#pragma once

#include "platform/d3d9/D3DTypes.h"

struct MeshVertex {
  static constexpr DWORD Fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
  static constexpr int ElementCount = 5;
  static const D3DVERTEXELEMENT9 Elements[ElementCount];

  float x, y, z;
  float nx, ny, nz;
  D3DCOLOR colour;
  float u, v;
};

static_assert(sizeof(MeshVertex) == 36, "MeshVertex is 36 bytes");
static_assert(MeshVertex::Fvf == 0x152, "MeshVertex FVF");
