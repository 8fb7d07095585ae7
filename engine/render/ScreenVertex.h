// The pre-transformed vertex of every 2D quad: pixel position with depth and
// rhw, colour and one texture coordinate.
#pragma once

#include "platform/d3d9/D3DTypes.h"

struct ScreenVertex {
  static constexpr DWORD Fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
  static constexpr int ElementCount = 4;
  static const D3DVERTEXELEMENT9 Elements[ElementCount];

  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};

static_assert(sizeof(ScreenVertex) == 28, "ScreenVertex is 28 bytes");
static_assert(ScreenVertex::Fvf == 0x144, "ScreenVertex FVF");
