// The engine's one device started for pixel tests and benchmarks:
// g_RenderDevice windowed at the given back-buffer size, on SDL's offscreen
// driver unless the caller keeps the one the environment chooses, and the
// buffer manager ready.
#pragma once

#include "platform/d3d9/D3D9.h"

namespace test {

enum class VideoDriver { Offscreen, FromEnvironment };

// False when the device could not be made.
bool StartEngineDevice(UINT width, UINT height, VideoDriver driver = VideoDriver::Offscreen);
// Resets the started device to present at once (D3DPRESENT_INTERVAL_IMMEDIATE)
// instead of at most once per display refresh, as benchmarks measure it.
bool PresentImmediately();
void StopEngineDevice();

}  // namespace test
