// The vertex of sprite particles: the sprite's corner offset, the particle's
// centre, colour, texture coordinate and two per-particle floats (the second
// is half the particle's size). The declaration names a third texture
// coordinate past the stride that nothing writes.
#pragma once

#include "platform/d3d9/D3DTypes.h"

struct ParticleVertex {
  static constexpr DWORD Fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX3;
  static constexpr int ElementCount = 7;
  static const D3DVERTEXELEMENT9 Elements[ElementCount];

  float cornerX, cornerY, cornerZ;
  float centreX, centreY, centreZ;
  D3DCOLOR colour;
  float u, v;
  float parameter, halfSize;
};

static_assert(sizeof(ParticleVertex) == 44, "ParticleVertex is 44 bytes");
static_assert(ParticleVertex::Fvf == 0x352, "ParticleVertex FVF");
