// The draw benchmarks' scene: 10,000 small quads on a 100 x 100 grid, one
// draw each, with a world translation and a colour factor per quad, in one
// vertex buffer of the layer (XYZ | DIFFUSE, 4 vertices a quad).
#pragma once

#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9Math.h"

class QuadGrid {
 public:
  static const int Draws = 10000;

  struct Vertex {
    float x, y, z;
    D3DCOLOR color;
  };
  static const DWORD Fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

  QuadGrid();

  // The vertices in a managed vertex buffer of the device; null on failure.
  IDirect3DVertexBuffer9* CreateBuffer(IDirect3DDevice9* device) const;

  Vertex vertices[Draws * 4];
  D3DXMATRIX worlds[Draws];
  D3DCOLOR factors[Draws];
};
