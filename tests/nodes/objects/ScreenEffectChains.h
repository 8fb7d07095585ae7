// The shipped "Glow" and "DOF" effects compiled from their sources into the
// test's working folder, and the global post-effect registry's targets made
// on the offscreen device, for the full-screen node types' pixel tests.
#pragma once

#include <sys/stat.h>

#include <string>

#include "engine/assets/EffectManager.h"
#include "engine/assets/PostEffectRegistry.h"
#include "tests/support/ScreenNodeDevice.h"
#include "tests/support/TestSupport.h"

namespace test {

class ScreenEffectChains : public ScreenNodeDevice {
 protected:
  static constexpr UINT ScreenWidth = 256;
  static constexpr UINT ScreenHeight = 192;

  void SetUp() override {
    Start(ScreenWidth, ScreenHeight);
    g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
    g_TextureManager.SetPacked(false);
    mkdir("Data", 0755);
    mkdir("Data/Shaders", 0755);
    for (const char* name : {"Glow.fx", "DOF.fx"})
      WriteFile(std::string("Data/Shaders/") + name, ReadFile(ShaderSources() + name));
    g_EffectManager.CompileFolder("Data\\Shaders");
    for (const char* name : {"Glow", "DOF"}) ASSERT_NE(-1, g_EffectManager.Find(name).index) << name;
    g_PostEffectRegistry.CreateTargets();
  }

  void TearDown() override {
    for (EffectEntry& entry : g_EffectManager.entries) entry.effect->Release();
    g_EffectManager.entries.clear();
    ScreenNodeDevice::TearDown();
    g_PostEffectRegistry.chainCount = 0;
    g_FrontFocal = 5.0f;
    g_FarFocal = 150.0f;
  }

  // The shipped effect sources in the source tree.
  static std::string ShaderSources() { return std::string(TESSARY_DATA_FOLDER) + "/Shaders/"; }
};

}  // namespace test
