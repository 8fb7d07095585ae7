/*
 * Starts, retunes and releases the global g_RenderDevice; g_BufferManager is initialised last,
 * once the device exists, and PresentImmediately needs a start that succeeded.
 */
#include "tests/support/device/EngineDevice.h"

#include <cstdlib>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"

namespace test {

bool StartEngineDevice(UINT width, UINT height, VideoDriver driver) {
  // SDL reads this variable when its video starts, so it is set before Initialize; FromEnvironment
  // leaves it untouched.
  if (driver == VideoDriver::Offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (g_RenderDevice.Initialize() != 0) return false;
  g_RenderDevice.videoSettings.windowed = 1;
  g_RenderDevice.videoSettings.width = width;
  g_RenderDevice.videoSettings.height = height;
  if (g_RenderDevice.CreateDevice(nullptr) != 0 || !g_RenderDevice.device) return false;
  g_BufferManager.Init(nullptr);
  return true;
}

bool PresentImmediately() {
  g_RenderDevice.presentParameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  return SUCCEEDED(g_RenderDevice.device->Reset(&g_RenderDevice.presentParameters));
}

void StopEngineDevice() { g_RenderDevice.Release(); }

}  // namespace test
