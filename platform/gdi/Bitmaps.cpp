// Device-dependent bitmaps: the desktop capture and bitmaps made from pixels.
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/window/DesktopCapture.h"

HBITMAP CaptureDesktopBitmap() {
  GdiBitmap* bitmap = new GdiBitmap();
  // The primary screen's size where the window layer knows it, else the whole X screen.
  if (!ReadRootWindowPixels(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), &bitmap->width,
                            &bitmap->height, &bitmap->pixels)) {
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1 || bitCount != 32 || !bits) return nullptr;
  GdiBitmap* bitmap = new GdiBitmap();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->pixels.resize(static_cast<size_t>(width) * height);
  memcpy(bitmap->pixels.data(), bits, bitmap->pixels.size() * sizeof(uint32_t));
  return bitmap;
}

BOOL DeleteObject(HBITMAP bitmap) {
  if (!bitmap) return 0;
  delete bitmap;
  return 1;
}
