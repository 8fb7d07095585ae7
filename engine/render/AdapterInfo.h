// What enumeration learnt about one adapter: its identity, caps, usable
// full-screen modes and which multisample and depth formats it supports.
#pragma once

#include "engine/render/DisplayMode.h"
#include "platform/d3d9/D3D9.h"

struct AdapterInfo {
  static constexpr int MaxModes = 150;
  static constexpr int MultiSampleFlagCount = 16;

  D3DADAPTER_IDENTIFIER9 identifier;
  D3DCAPS9 caps;
  const char* deviceTypeName;
  int modeCount;
  DisplayMode modes[MaxModes];
  // Types 0, 2, 3, ..., 16 in that order; type 1 is never tested.
  bool multiSampleSupported[MultiSampleFlagCount];
  bool depthD16Supported;
  bool depthD24X8Supported;
  bool depthD32Supported;

  // The flag index of a multisample type, or -1 for type 1 and unknown types.
  static int MultiSampleFlagIndex(int type) {
    if (type == 0) return 0;
    if (type >= 2 && type <= 16) return type - 1;
    return -1;
  }
  bool SupportsMultiSample(int type) const {
    int index = MultiSampleFlagIndex(type);
    return index >= 0 && multiSampleSupported[index];
  }
};
