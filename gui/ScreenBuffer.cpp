/*
 * Creates a vertex buffer and fills it with starting vertices for textured quads.
 */
#include "gui/ScreenBuffer.h"

#include <vector>

#include "engine/render/BufferManager.h"

void CreateScreenBuffer(int& handle, int vertexCount) {
  g_BufferManager.CreateVertexBuffer(handle, g_BufferManager.screenVertexFormat, vertexCount);
  // As u and v: bottom left, top left, bottom right, top right; i % 4 repeats them for each quad.
  const float corners[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
  std::vector<ScreenVertex> vertices(vertexCount);
  for (int i = 0; i < vertexCount; ++i) {
    vertices[i] = ScreenVertex{0.0f, 0.0f, 0.99f, 0.5f, 0xFFFFFFFF, corners[i % 4][0], corners[i % 4][1]};
  }
  g_BufferManager.FillVertexBuffer(handle, vertices.data(),
                                   static_cast<UINT>(vertices.size() * sizeof(ScreenVertex)));
}
