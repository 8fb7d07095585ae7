// What a paint draws into: the client area as premultiplied ARGB pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/Window.h"

struct DeviceContext {
  HWND window = nullptr;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  void Put(int x, int y, uint32_t argb) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = argb;
  }
};
