// A vertex declaration: its elements and the layout decoded from them.
#pragma once

#include <vector>

#include "platform/d3d9/RefCounted.h"
#include "platform/d3d9/VertexLayout.h"

class VertexDeclaration : public RefCounted<IDirect3DVertexDeclaration9> {
 public:
  VertexDeclaration(const D3DVERTEXELEMENT9* elements, const VertexLayout& layout);
  HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;
  const VertexLayout& Layout() const { return layout_; }

 private:
  std::vector<D3DVERTEXELEMENT9> elements_;
  VertexLayout layout_;
};
