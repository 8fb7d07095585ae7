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
};

}  // namespace test
