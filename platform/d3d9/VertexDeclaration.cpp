/*
 * Keeps a private copy of the element list next to the already decoded layout, so the list can be
 * handed back later.
 */
#include "platform/d3d9/VertexDeclaration.h"

#include <algorithm>

VertexDeclaration::VertexDeclaration(const D3DVERTEXELEMENT9* elements, const VertexLayout& layout)
    : layout_(layout) {
  for (unsigned i = 0; i < MAXD3DDECLLENGTH && elements[i].Stream != 0xFF; ++i)
    elements_.push_back(elements[i]);
  // The end marker is stored too, so two elements are reported as a count of 3.
  elements_.push_back(D3DDECL_END);
}

HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
  if (!count) return D3DERR_INVALIDCALL;
  // A null array asks for the count alone; otherwise the array needs room for the end marker as
  // well.
  if (elements) std::copy(elements_.begin(), elements_.end(), elements);
  *count = UINT(elements_.size());
  return D3D_OK;
}
