// Consecutive small draws that share every state, kept to be drawn as one:
// a software rasteriser pays for each draw, and a GUI draws hundreds of
// quads of a few pixels a frame. The vertices are copied as each draw is
// made (a buffer rewritten between draws keeps every picture), and the
// draws keep their order. The device draws the batch before anything that
// would change what it draws or read what it drew. Needs the device's
// context current.
#pragma once

#include <vector>

#include "platform/d3d9/D3D9.h"

class DrawBatch {
 public:
  // The most vertices one draw may have to join a batch.
  static const UINT kMaxDrawVertices = 4096;

  DrawBatch() = default;
  ~DrawBatch();
  DrawBatch(const DrawBatch&) = delete;
  DrawBatch& operator=(const DrawBatch&) = delete;

  bool Empty() const { return counts_.empty(); }
  // Whether a draw of `mode` (an OpenGL primitive) with vertices `stride`
  // bytes apart in the format `layout` names can follow the draws kept.
  bool Joins(unsigned mode, UINT stride, const void* layout) const;
  void Add(unsigned mode, UINT stride, const void* layout, const void* vertices, UINT count);
  // Draws what is kept from stream 0 of `vertexArray`, then keeps nothing.
  // Returns the buffer now bound to stream 0.
  unsigned Draw(unsigned vertexArray);

 private:
  static const size_t kMaxBytes = 1u << 20;

  unsigned buffer_ = 0;
  unsigned mode_ = 0;
  UINT stride_ = 0;
  const void* layout_ = nullptr;
  std::vector<uint8_t> bytes_;
  std::vector<int> firsts_, counts_;
};
