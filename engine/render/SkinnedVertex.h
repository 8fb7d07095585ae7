// The vertex of skinned meshes: position, four bone weights, four bone
// indices (bone 0 in the lowest byte), normal, colour and two texture
// coordinates. The mesh builder writes exactly this layout.
#pragma once

#include <cstdint>

#include "platform/d3d9/D3DTypes.h"

struct SkinnedVertex {
  static constexpr DWORD Fvf =
      D3DFVF_XYZB5 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2;
  static constexpr int ElementCount = 8;
  static const D3DVERTEXELEMENT9 Elements[ElementCount];

  float x, y, z;
  float weights[4];
  uint32_t boneIndices;
  float nx, ny, nz;
  D3DCOLOR colour;
  float u0, v0;
  float u1, v1;
};

static_assert(sizeof(SkinnedVertex) == 64, "SkinnedVertex is 64 bytes");
static_assert(SkinnedVertex::Fvf == 0x125E, "SkinnedVertex FVF");
