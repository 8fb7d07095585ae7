// The bytes of a vertex or index buffer: kept in memory, so locks keep the
// contents and survive a reset, and copied to an OpenGL buffer when a draw
// needs them after a change. Draws therefore see the data as it was at the
// call. The OpenGL copy carries zeroed padding, so a vertex read past the
// end through a short stride reads zeros.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9.h"

class BufferStorage {
 public:
  explicit BufferStorage(UINT size);
  ~BufferStorage();
  BufferStorage(const BufferStorage&) = delete;
  BufferStorage& operator=(const BufferStorage&) = delete;

  // Offset and size 0 lock everything; null for a range outside the buffer.
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
  HRESULT Unlock();
  unsigned Upload();
  UINT Size() const { return size_; }
  const uint8_t* Data() const { return bytes_.data(); }

 private:
  static const UINT kPadding = 256;
  UINT size_;
  std::vector<uint8_t> bytes_;
  unsigned name_ = 0;
  bool dirty_ = true;
  bool writing_ = false;
  int locks_ = 0;
};
