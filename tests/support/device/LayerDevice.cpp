/*
 * Makes a Direct3D object and a windowed device on it without the engine's globals; LayerDevice
 * holds both from Create until Release.
 */
#include "tests/support/device/LayerDevice.h"

#include <cstdlib>

namespace test {

D3DPRESENT_PARAMETERS TestPresentParameters(UINT width, UINT height, UINT interval) {
  D3DPRESENT_PARAMETERS parameters = {};
  parameters.BackBufferWidth = width;
  parameters.BackBufferHeight = height;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.Windowed = TRUE;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  parameters.PresentationInterval = interval;
  return parameters;
}

IDirect3DDevice9* CreateOffscreenDevice(IDirect3D9* d3d, UINT width, UINT height, UINT interval) {
  D3DPRESENT_PARAMETERS parameters = TestPresentParameters(width, height, interval);
  IDirect3DDevice9* device = nullptr;
  if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                               &device))) {
    return nullptr;
  }
  return device;
}

bool LayerDevice::Create(UINT width, UINT height, UINT interval) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (d3d) device = CreateOffscreenDevice(d3d, width, height, interval);
  // When only the device fails, d3d stays held until Release.
  return device != nullptr;
}

void LayerDevice::Release() {
  // The device goes before the Direct3D object it was made from, and both pointers are then
  // cleared so that a second Release, such as the destructor's after an explicit one, does
  // nothing.
  if (device) device->Release();
  if (d3d) d3d->Release();
  device = nullptr;
  d3d = nullptr;
}

}  // namespace test
