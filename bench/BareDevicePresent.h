// The start-up benchmark's baseline: the engine's device on a window of its
// own (800 x 600, the display the environment gives) and its first present.
#pragma once

#include "engine/render/RenderDevice.h"
#include "tests/support/device/EngineDevice.h"

// False when no device could be made; the device stays for StopEngineDevice.
inline bool PresentBareDevice() {
  if (!test::StartEngineDevice(800, 600, test::VideoDriver::FromEnvironment)) return false;
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
  g_RenderDevice.BeginScene();
  g_RenderDevice.EndScene();
  g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
  return true;
}
