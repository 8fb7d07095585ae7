// The full-screen modes an adapter lists per format: the display's own modes
// of that format plus a fixed set of common sizes from 640x480 up, so that
// every adapter offers the same choices in X8R8G8B8 and R5G6B5. Modes are
// unique per size and refresh rate, ordered by width, height, refresh rate.
#pragma once

#include <vector>

#include "platform/d3d9/D3D9.h"

class DisplayModeList {
 public:
  static std::vector<D3DDISPLAYMODE> Build(const std::vector<D3DDISPLAYMODE>& displayModes, D3DFORMAT format);
};
