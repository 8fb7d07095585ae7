// The current viewport in pixels.
#pragma once

struct ViewportRect {
  int x;
  int y;
  int width;
  int height;
};
