// The shipped "Glow" and "DOF" effects compiled from their sources into the
// test's working folder, and the global post-effect registry's targets made
// on the offscreen device, for the full-screen node types' pixel tests.
#pragma once

#include <string>

#include "engine/assets/PostEffectRegistry.h"
#include "tests/nodes/objects/ShippedEffectsDevice.h"

namespace test {

class ScreenEffectChains : public ShippedEffectsDevice {
 protected:
  static constexpr UINT ScreenWidth = 256;
  static constexpr UINT ScreenHeight = 192;

  void SetUp() override {
    Start(ScreenWidth, ScreenHeight);
    g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
    g_TextureManager.SetPacked(false);
    CompileShippedEffects({"Glow", "DOF"});
    g_PostEffectRegistry.CreateTargets();
  }

  void TearDown() override {
    ShippedEffectsDevice::TearDown();
    g_PostEffectRegistry.chainCount = 0;
    g_FrontFocal = 5.0f;
    g_FarFocal = 150.0f;
  }

  // Pixels of the rectangle that differ between the frames by more than the
  // tolerance in any channel.
  int Changed(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, UINT x0, UINT y0,
              UINT x1, UINT y1, int tolerance = 2) const {
    int count = 0;
    for (UINT y = y0; y < y1; ++y) {
      for (UINT x = x0; x < x1; ++x) {
        uint32_t a = At(before, x, y), b = At(after, x, y);
        if (abs(Red(a) - Red(b)) > tolerance || abs(Green(a) - Green(b)) > tolerance ||
            abs(Blue(a) - Blue(b)) > tolerance)
          ++count;
      }
    }
    return count;
  }
};

}  // namespace test
