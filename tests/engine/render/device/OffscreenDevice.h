// A real windowed device on SDL's offscreen driver through the global
// RenderDevice and BufferManager, with the presented pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"

namespace test {

// The device and buffer manager are process-wide globals, so one test at a time can use them:
// SetUp starts them and TearDown releases the device.
class OffscreenDevice : public ::testing::Test {
 protected:
  static constexpr UINT Width = 64;
  static constexpr UINT Height = 64;

  void SetUp() override { Start(Width, Height); }
  void TearDown() override { g_RenderDevice.Release(); }

  void Start(UINT width, UINT height) {
    // Must be set before Initialize, since SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(0, g_RenderDevice.Initialize());
    g_RenderDevice.videoSettings.windowed = 1;
    g_RenderDevice.videoSettings.width = width;
    g_RenderDevice.videoSettings.height = height;
    // A failed ASSERT leaves just this function; called from SetUp, it also makes gtest skip the
    // test body.
    ASSERT_EQ(0, g_RenderDevice.CreateDevice(nullptr));
    ASSERT_NE(nullptr, g_RenderDevice.device);
    g_BufferManager.Init(nullptr);
    width_ = width;
    height_ = height;
  }

  IDirect3DDevice9* Device() { return g_RenderDevice.device; }

  // Clears to the colour, opens the scene with lighting off.
  void BeginFrame(D3DCOLOR background) {
    g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
    g_RenderDevice.BeginScene();
    g_RenderDevice.SetRenderState(D3DRS_LIGHTING, 0);
  }

  // Ends the scene, presents and returns the presented pixels as A8R8G8B8, row by row.
  std::vector<uint32_t> EndFrame() {
    g_RenderDevice.EndScene();
    g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
    // Allocated at full size and zeroed first, so callers can index the result even when reading
    // fails.
    std::vector<uint32_t> pixels(width_ * height_, 0);
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(Device()->CreateOffscreenPlainSurface(width_, height_, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                     &surface, nullptr)) ||
        !surface) {
      ADD_FAILURE() << "no surface to read the frame into";
      return pixels;
    }
    D3DLOCKED_RECT locked = {};
    // The front buffer is read because the frame has already been presented. GetFrontBufferData
    // needs an A8R8G8B8 surface in system memory, as created above.
    if (SUCCEEDED(Device()->GetFrontBufferData(0, surface)) &&
        SUCCEEDED(surface->LockRect(&locked, nullptr, 0))) {
      for (UINT y = 0; y < height_; ++y) {
        // Copied row by row, because the surface's pitch may exceed the 64 * 4 = 256 bytes of a
        // packed row.
        memcpy(&pixels[y * width_], static_cast<const char*>(locked.pBits) + y * locked.Pitch, width_ * 4);
      }
      surface->UnlockRect();
    } else {
      ADD_FAILURE() << "the presented frame could not be read";
    }
    surface->Release();
    return pixels;
  }

  static int Red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
  static int Green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
  static int Blue(uint32_t pixel) { return pixel & 0xFF; }

  UINT width_ = 0;
  UINT height_ = 0;
};

}  // namespace test
