// A vertex layout as the buffer manager shares it: FVF code, declaration
// elements (static data of the caller, not copied), the declaration made from
// them and the stride.
#pragma once

#include "platform/d3d9/D3D9.h"

struct VertexFormat {
  DWORD fvf;
  int elementCount;  // including the end marker
  const D3DVERTEXELEMENT9* elements;
  IDirect3DVertexDeclaration9* declaration;
  UINT stride;
};
