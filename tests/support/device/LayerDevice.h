// A device of the layer on SDL's offscreen driver, for the tests and
// benchmarks that drive the layer directly: windowed on its own hidden
// window, an X8R8G8B8 back buffer and a D24S8 depth buffer.
#pragma once

#include "platform/d3d9/D3D9.h"

namespace test {

// The present parameters of these devices: windowed, an X8R8G8B8 back
// buffer and a D24S8 depth buffer.
D3DPRESENT_PARAMETERS TestPresentParameters(UINT width, UINT height,
                                            UINT interval = D3DPRESENT_INTERVAL_IMMEDIATE);

// The device on the Direct3D object, or null when it cannot be made.
IDirect3DDevice9* CreateOffscreenDevice(IDirect3D9* d3d, UINT width, UINT height,
                                        UINT interval = D3DPRESENT_INTERVAL_IMMEDIATE);

// A Direct3D object and its offscreen device, released together.
class LayerDevice {
 public:
  LayerDevice() = default;
  LayerDevice(const LayerDevice&) = delete;
  LayerDevice& operator=(const LayerDevice&) = delete;
  ~LayerDevice() { Release(); }

  // Selects SDL's offscreen driver and makes both; false when either fails.
  bool Create(UINT width, UINT height, UINT interval = D3DPRESENT_INTERVAL_IMMEDIATE);
  void Release();

  IDirect3D9* d3d = nullptr;
  IDirect3DDevice9* device = nullptr;
};

}  // namespace test
