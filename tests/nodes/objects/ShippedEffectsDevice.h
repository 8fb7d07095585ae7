// The screen-node device with shipped effects compiled from their sources
// (the source tree's content folder, TESSARY_DATA_FOLDER) into the test's
// working folder, for the node types' pixel tests; the effects are released
// at the end.
#pragma once

#include <sys/stat.h>

#include <initializer_list>
#include <string>

#include "engine/assets/EffectManager.h"
#include "tests/support/ScreenNodeDevice.h"
#include "tests/support/TestSupport.h"

namespace test {

class ShippedEffectsDevice : public ScreenNodeDevice {
 protected:
  void TearDown() override {
    for (EffectEntry& entry : g_EffectManager.entries) entry.effect->Release();
    g_EffectManager.entries.clear();
    ScreenNodeDevice::TearDown();
  }

  // Each of "Data/Shaders/<name>.fx" compiled, and found by its name.
  static void CompileShippedEffects(std::initializer_list<const char*> names) {
    mkdir("Data", 0755);
    mkdir("Data/Shaders", 0755);
    for (const char* name : names) {
      const std::string file = std::string(name) + ".fx";
      WriteFile("Data/Shaders/" + file, ReadFile(ShaderSources() + file));
    }
    g_EffectManager.CompileFolder("Data\\Shaders");
    for (const char* name : names) ASSERT_NE(-1, g_EffectManager.Find(name).index) << name;
  }

  static std::string ShaderSources() { return std::string(TESSARY_DATA_FOLDER) + "/Shaders/"; }
};

}  // namespace test
