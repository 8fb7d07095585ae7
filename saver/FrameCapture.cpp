/*
 * Parses a capture request into a folder and sorted times, then compares the time elapsed since
 * Start with the next one after each present. When it is due, the front buffer is copied to system
 * memory, encoded as a BMP and written to disk. Configure rewinds next_, which then only moves
 * forward.
 */
#include "saver/FrameCapture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system/System.h"

namespace {

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 24-bit bottom-up BMP of A8R8G8B8 rows given top first.
std::string EncodeBitmap(const D3DLOCKED_RECT& locked, UINT width, UINT height) {
  // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
  uint32_t stride = (width * 3 + 3) / 4 * 4;
  std::string out = "BM";
  // 54 is the 14-byte file header plus the 40-byte info header.
  PutLittleEndian(out, 54 + stride * height, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 54, 4);
  PutLittleEndian(out, 40, 4);
  PutLittleEndian(out, width, 4);
  PutLittleEndian(out, height, 4);
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, 24, 2);
  for (int i = 0; i < 6; ++i) PutLittleEndian(out, 0, 4);
  for (UINT y = height; y-- > 0;) {
    const unsigned char* row = static_cast<const unsigned char*>(locked.pBits) + y * locked.Pitch;
    // A8R8G8B8 lies in memory as B, G, R, A, so the first three bytes are already in BMP order.
    for (UINT x = 0; x < width; ++x) out.append(reinterpret_cast<const char*>(row + x * 4), 3);
    out.append(stride - width * 3, '\0');
  }
  return out;
}

}  // namespace

bool FrameCapture::Configure(const char* value) {
  folder_.clear();
  times_.clear();
  next_ = 0;
  // The last colon splits the value, so the folder may hold colons itself.
  const char* colon = value ? strrchr(value, ':') : nullptr;
  if (!colon || colon == value) return false;
  for (const char* p = colon + 1; *p;) {
    char* end = nullptr;
    unsigned long long time = strtoull(p, &end, 10);
    if (end == p || (*end && *end != ',')) {
      times_.clear();
      return false;
    }
    times_.push_back(time);
    p = *end ? end + 1 : end;
  }
  // AfterPresent looks at the next time alone, so they must ascend.
  std::sort(times_.begin(), times_.end());
  folder_.assign(value, colon);
  return !times_.empty();
}

void FrameCapture::AfterPresent(IDirect3DDevice9* device, UINT width, UINT height, uint64_t now) {
  if (!Active() || !device || now - start_ < times_[next_]) return;
  // With times 100, 200 and 300, a frame at 250 is saved as frame-100, 200 is dropped and 300 is
  // next.
  uint64_t time = times_[next_];
  // Every time already passed is served by this one frame.
  while (Active() && now - start_ >= times_[next_]) ++next_;
  // next_ has already moved on, so a failed capture is reported but not retried.
  if (!WriteFrame(device, width, height, time)) {
    fprintf(stderr, "frame capture %llu failed\n", static_cast<unsigned long long>(time));
  }
}

bool FrameCapture::WriteFrame(IDirect3DDevice9* device, UINT width, UINT height, uint64_t time) const {
  IDirect3DSurface9* surface = nullptr;
  if (FAILED(device->CreateOffscreenPlainSurface(width, height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface,
                                                 nullptr)) ||
      !surface) {
    return false;
  }
  bool written = false;
  D3DLOCKED_RECT locked = {};
  if (SUCCEEDED(device->GetFrontBufferData(0, surface)) &&
      SUCCEEDED(surface->LockRect(&locked, nullptr, 0))) {
    std::string bytes = EncodeBitmap(locked, width, height);
    surface->UnlockRect();
    std::string path = folder_ + "/frame-" + std::to_string(time) + ".bmp";
    // Whole or not at all: a reader waiting for the file never sees half of it.
    written = ReplaceFileAtomically(path, bytes, 0644);
  }
  surface->Release();
  return written;
}
