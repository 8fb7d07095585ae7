// Terrains on the screen-node test device: made through their descriptor
// (clones too), extensions attached through theirs, all destroyed at the
// end, with their buffers read back.
#pragma once

#include <vector>

#include "engine/render/BufferManager.h"
#include "nodes/landscape/Terrain.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NodeGfx.h"
#include "scene/NodeTypeDesc.h"
#include "tests/support/ScreenNodeDevice.h"

namespace test {

class TerrainDevice : public ScreenNodeDevice {
 protected:
  void TearDown() override {
    for (NodeGfx* extension : extensions_) DestroyGfx(extension);
    extensions_.clear();
    for (SceneNode* node : clones_) DestroyNode(node);
    clones_.clear();
    ScreenNodeDevice::TearDown();
  }

  Terrain* MakeTerrain() { return Make<Terrain>(); }

  Terrain* Clone(Terrain* source) {
    Terrain* copy = static_cast<Terrain*>(Terrain::Descriptor()->Clone(source));
    clones_.push_back(copy);
    return copy;
  }

  template <class T>
  T* Attach(Terrain* terrain) {
    T* extension = static_cast<T*>(T::Descriptor()->Create());
    extension->AttachTo(terrain);
    extensions_.push_back(extension);
    return extension;
  }

  template <class T>
  T* CloneOf(T* source) {
    T* copy = static_cast<T*>(T::Descriptor()->Clone(source));
    extensions_.push_back(copy);
    return copy;
  }

  static int VertexCount(int buffer) {
    return buffer >= 0 ? static_cast<int>(g_BufferManager.vertexBuffers[buffer].vertexCount) : 0;
  }

  // `count` vertices of the buffer from `start`; fewer when it holds fewer.
  static std::vector<MeshVertex> ReadVertices(int buffer, int start, int count) {
    std::vector<MeshVertex> vertices;
    const MeshVertex* data = static_cast<const MeshVertex*>(g_BufferManager.LockVertexBuffer(buffer));
    if (!data) return vertices;
    const int end = std::min(start + count, VertexCount(buffer));
    for (int i = start; i < end; ++i) vertices.push_back(data[i]);
    g_BufferManager.UnlockVertexBuffer(buffer);
    return vertices;
  }

 private:
  std::vector<SceneNode*> clones_;
  std::vector<NodeGfx*> extensions_;
};

}  // namespace test
