/*
 * Fills the grid's vertices, world translations and colour factors once in the constructor;
 * CreateBuffer then copies the vertices alone into a buffer the caller must release.
 */
#include "bench/QuadGrid.h"

#include <cstring>

QuadGrid::QuadGrid() {
  for (int i = 0; i < Draws; ++i) {
    Vertex* quad = &vertices[i * 4];
    quad[0] = {-0.01f, 0.01f, 0.5f, 0xFFFFFFFF};
    quad[1] = {0.01f, 0.01f, 0.5f, 0xFFFFFFFF};
    quad[2] = {-0.01f, -0.01f, 0.5f, 0xFFFFFFFF};
    quad[3] = {0.01f, -0.01f, 0.5f, 0xFFFFFFFF};
    // Centres step by 0.02, a quad's width, so neighbours touch: quad 250 lands at x 0, y -0.96.
    D3DXMatrixTranslation(&worlds[i], float(i % 100) / 50.0f - 1.0f, float(i / 100) / 50.0f - 1.0f, 0.0f);
    factors[i] = 0xFF000000u | (uint32_t(i) * 2654435761u & 0xFFFFFFu);
  }
}

IDirect3DVertexBuffer9* QuadGrid::CreateBuffer(IDirect3DDevice9* device) const {
  IDirect3DVertexBuffer9* buffer = nullptr;
  void* data = nullptr;
  if (FAILED(device->CreateVertexBuffer(sizeof(vertices), 0, Fvf, D3DPOOL_MANAGED, &buffer, nullptr))) {
    return nullptr;
  }
  if (FAILED(buffer->Lock(0, 0, &data, 0))) {
    buffer->Release();
    return nullptr;
  }
  memcpy(data, vertices, sizeof(vertices));
  buffer->Unlock();
  return buffer;
}
