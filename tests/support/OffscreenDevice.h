// A real windowed device on SDL's offscreen driver through the global
// RenderDevice and BufferManager, with helpers to draw rectangles and read
// the presented pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenVertex.h"
#include "tests/support/device/EngineDevice.h"
#include "tests/support/device/PresentedFrame.h"

namespace test {

class OffscreenDevice : public ::testing::Test {
 protected:
  static constexpr UINT Width = 64;
  static constexpr UINT Height = 64;

  void SetUp() override { Start(Width, Height); }
  void TearDown() override { StopEngineDevice(); }

  void Start(UINT width, UINT height) {
    ASSERT_TRUE(StartEngineDevice(width, height));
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
    std::vector<uint32_t> pixels = ReadPresentedFrame(Device(), width_, height_);
    if (pixels.empty()) {
      ADD_FAILURE() << "the presented frame could not be read";
      pixels.assign(size_t(width_) * height_, 0);
    }
    return pixels;
  }

  // A pre-transformed untextured rectangle [x0, x1) x [y0, y1) in pixels at
  // depth z, drawn with the device's current states.
  void FillRect(float x0, float y0, float x1, float y1, D3DCOLOR colour, float z = 0.5f) {
    ScreenVertex quad[4] = {{x0, y1, z, 1, colour, 0, 1},
                            {x0, y0, z, 1, colour, 0, 0},
                            {x1, y1, z, 1, colour, 1, 1},
                            {x1, y0, z, 1, colour, 1, 0}};
    Device()->SetTexture(0, nullptr);
    Device()->SetFVF(ScreenVertex::Fvf);
    Device()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
  }

  // A screen-quad vertex buffer of the buffer manager, filled whole once as
  // the engine's screen buffers are: z 0.99, rhw 0.5.
  static int CreateScreenQuad() {
    int quad = -1;
    g_BufferManager.CreateVertexBuffer(quad, g_BufferManager.screenVertexFormat, 4);
    ScreenVertex initial[4] = {};
    for (ScreenVertex& v : initial) {
      v.z = 0.99f;
      v.rhw = 0.5f;
    }
    g_BufferManager.FillVertexBuffer(quad, initial, sizeof(initial));
    return quad;
  }

  uint32_t At(const std::vector<uint32_t>& pixels, UINT x, UINT y) const { return pixels[y * width_ + x]; }

  // Pixels of the rectangle that differ between the frames by more than the
  // tolerance in any channel.
  int Changed(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, UINT x0, UINT y0,
              UINT x1, UINT y1, int tolerance = 2) const {
    int count = 0;
    for (UINT y = y0; y < y1; ++y) {
      for (UINT x = x0; x < x1; ++x) {
        uint32_t a = At(before, x, y), b = At(after, x, y);
        if (abs(Red(a) - Red(b)) > tolerance || abs(Green(a) - Green(b)) > tolerance ||
            abs(Blue(a) - Blue(b)) > tolerance) {
          ++count;
        }
      }
    }
    return count;
  }

  static int Red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
  static int Green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
  static int Blue(uint32_t pixel) { return pixel & 0xFF; }

  UINT width_ = 0;
  UINT height_ = 0;
};

}  // namespace test
