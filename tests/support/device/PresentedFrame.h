// Reads back what a device last presented.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9.h"

namespace test {

// The presented frame as A8R8G8B8 pixels, rows top first; empty when it
// cannot be read.
std::vector<uint32_t> ReadPresentedFrame(IDirect3DDevice9* device, UINT width, UINT height);

}  // namespace test
