/*
 * Keeps a buffer's bytes in memory for locks and sends them whole to OpenGL at the first Upload,
 * then again only after a writing lock has closed.
 */
#include "platform/d3d9/BufferStorage.h"

#include "platform/d3d9/GlHeaders.h"

BufferStorage::BufferStorage(UINT size) : size_(size), bytes_(size_t(size) + kPadding, 0) {
  glCreateBuffers(1, &name_);
}

BufferStorage::~BufferStorage() { glDeleteBuffers(1, &name_); }

HRESULT BufferStorage::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  if (!data) return D3DERR_INVALIDCALL;
  *data = nullptr;
  // Compares by subtraction because offset + size could wrap around.
  if (offset > size_ || (size != 0 && size > size_ - offset)) return D3DERR_INVALIDCALL;
  *data = bytes_.data() + offset;
  ++locks_;
  if (!(flags & D3DLOCK_READONLY)) writing_ = true;
  return D3D_OK;
}

HRESULT BufferStorage::Unlock() {
  if (locks_ == 0) return D3DERR_INVALIDCALL;
  // With nested locks, only the last Unlock marks the bytes as changed.
  if (--locks_ == 0 && writing_) {
    dirty_ = true;
    writing_ = false;
  }
  return D3D_OK;
}

unsigned BufferStorage::Upload() {
  if (dirty_) {
    glNamedBufferData(name_, GLsizeiptr(bytes_.size()), bytes_.data(), GL_DYNAMIC_DRAW);
    dirty_ = false;
  }
  return name_;
}
