// The panel stage on a real device (SDL's offscreen driver, 1024 x 768) in
// the loose Data folder: the texture and model managers on loose files,
// the shipped effects and material templates loaded as the tools load
// them, then the stage. Stop lets go of the effects and templates again.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/assets/EffectManager.h"
#include "engine/assets/ModelManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "tests/support/device/EngineDevice.h"
#include "tools/guishow/PanelStage.h"

namespace test {

constexpr UINT PanelScreenWidth = 1024;
constexpr UINT PanelScreenHeight = 768;

inline void StartPanelDevice() {
  ASSERT_EQ(chdir(TESSARY_LOOSE_DATA_FOLDER), 0);
  ASSERT_TRUE(StartEngineDevice(PanelScreenWidth, PanelScreenHeight));
  g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
  g_TextureManager.SetPacked(false);
  g_ModelManager.quiet = true;
  g_EffectManager.LoadFromFolders();
  ASSERT_FALSE(g_EffectManager.templates.empty());
}

inline void StopPanelDevice() {
  for (EffectEntry& entry : g_EffectManager.entries) entry.effect->Release();
  g_EffectManager.entries.clear();
  g_EffectManager.templates.clear();
  g_TextureManager.ReleaseAll();
  StopEngineDevice();
}

}  // namespace test
