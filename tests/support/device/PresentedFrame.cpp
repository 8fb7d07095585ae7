/*
 * Copies the front buffer into a system memory surface and from there into a tightly packed
 * vector; a failure at any of these steps returns the vector empty.
 */
#include "tests/support/device/PresentedFrame.h"

#include <cstring>

namespace test {

std::vector<uint32_t> ReadPresentedFrame(IDirect3DDevice9* device, UINT width, UINT height) {
  std::vector<uint32_t> pixels;
  IDirect3DSurface9* surface = nullptr;
  if (FAILED(device->CreateOffscreenPlainSurface(width, height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface,
                                                 nullptr)) ||
      !surface) {
    return pixels;
  }
  D3DLOCKED_RECT locked = {};
  if (SUCCEEDED(device->GetFrontBufferData(0, surface)) &&
      SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    pixels.resize(size_t(width) * height);
    for (UINT y = 0; y < height; ++y) {
      // Rows are copied one by one because Pitch, the bytes from one row to the next, may be more
      // than width * 4.
      memcpy(&pixels[size_t(y) * width], static_cast<const char*>(locked.pBits) + size_t(y) * locked.Pitch,
             size_t(width) * 4);
    }
    surface->UnlockRect();
  }
  surface->Release();
  return pixels;
}

}  // namespace test
