/*
 * Gathers vertices in memory and sends them to OpenGL in one upload and one draw call. Callers ask
 * Joins before Add, because Add overwrites the mode, stride and layout for the whole batch without
 * checking.
 */
#include "platform/d3d9/DrawBatch.h"

#include <cstring>

#include "platform/d3d9/GlHeaders.h"

namespace {

// One list drawn after another is one longer list.
bool IsList(unsigned mode) { return mode == GL_POINTS || mode == GL_LINES || mode == GL_TRIANGLES; }

}  // namespace

DrawBatch::~DrawBatch() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

bool DrawBatch::Joins(unsigned mode, UINT stride, const void* layout) const {
  // The size is tested before the new draw is counted, so a batch can exceed kMaxBytes by one
  // draw.
  return Empty() || (mode == mode_ && stride == stride_ && layout == layout_ && bytes_.size() < kMaxBytes);
}

void DrawBatch::Add(unsigned mode, UINT stride, const void* layout, const void* vertices, UINT count) {
  mode_ = mode;
  stride_ = stride;
  layout_ = layout;
  size_t at = bytes_.size();
  bytes_.resize(at + size_t(count) * stride);
  memcpy(bytes_.data() + at, vertices, size_t(count) * stride);
  // Exact, as the batch shares one stride: 80 bytes held at stride 20 make the next vertex number
  // 4.
  int first = int(at / stride);
  if (!counts_.empty() && IsList(mode)) {
    counts_.back() += int(count);
    return;
  }
  firsts_.push_back(first);
  counts_.push_back(int(count));
}

unsigned DrawBatch::Draw(unsigned vertexArray) {
  if (!buffer_) glCreateBuffers(1, &buffer_);
  glNamedBufferData(buffer_, GLsizeiptr(bytes_.size()), bytes_.data(), GL_STREAM_DRAW);
  glVertexArrayVertexBuffer(vertexArray, 0, buffer_, 0, GLsizei(stride_));
  if (counts_.size() == 1) {
    glDrawArrays(mode_, firsts_[0], counts_[0]);
  } else {
    glMultiDrawArrays(mode_, firsts_.data(), counts_.data(), GLsizei(counts_.size()));
  }
  bytes_.clear();
  firsts_.clear();
  counts_.clear();
  return buffer_;
}
