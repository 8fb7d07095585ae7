// The editor's whole panel set-up at start (SceneManager::Init over every
// registered type: each shipped layout file loaded into the node editor's
// dock, each table's rollouts and each material template's rollout built,
// the type buttons made) beside fscanf reading the same layout files'
// tokens, in the loose Data folder on a 1024 x 768 offscreen device. Prints
// the ratio as the median of interleaved pairs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/assets/EffectManager.h"
#include "engine/assets/ModelManager.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "platform/system/System.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "tests/support/device/EngineDevice.h"
#include "tools/guishow/PanelStage.h"

namespace {

// The shipped layout files of the registered types, resolved.
std::vector<std::string> g_layoutFiles;
bool g_ready = false;

void AddLayoutFile(const char* guiFile) {
  const std::string path = ResolvePath(guiFile);
  if (FILE* file = fopen(path.c_str(), "r")) {
    fclose(file);
    g_layoutFiles.push_back(path);
  }
}

bool Prepare() {
  if (chdir(TESSARY_LOOSE_DATA_FOLDER) != 0 || !test::StartEngineDevice(1024, 768)) return false;
  g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
  g_TextureManager.SetPacked(false);
  g_ModelManager.quiet = true;
  g_EffectManager.LoadFromFolders();
  PanelStage::Build();
  NodeTypeRegistry& nodes = NodeTypeRegistry::Instance();
  for (int i = 0; i < nodes.Count(); ++i) AddLayoutFile(nodes.DescAt(i)->GetGuiFile());
  GfxTypeRegistry& extensions = GfxTypeRegistry::Instance();
  for (int i = 0; i < extensions.Count(); ++i) AddLayoutFile(extensions.DescAt(i)->GetGuiFile());
  return !g_layoutFiles.empty();
}

// The dock and the type tabs as the editor's own layout leaves them: the
// docking collector only, no tab.
void EmptyDock() {
  g_GuiRoot.FindWidget("IDCP_TypePanel")->DeleteChildren();
  g_GuiRoot.FindWidget(NodePanelParentId)->DeleteChildren();
  g_GuiRoot.AddRolloutCollector(NodePanelParentId, PanelStage::DockCollectorId, 4, 40, 240, 688);
}

void PanelSetup(benchmark::State& state) {
  if (!g_ready) return state.SkipWithError("no device or no layout file");
  for (auto _ : state) {
    state.PauseTiming();
    EmptyDock();
    state.ResumeTiming();
    SceneManager::Instance().Init();
  }
}

void FscanfTokensBaseline(benchmark::State& state) {
  if (!g_ready) return state.SkipWithError("no device or no layout file");
  char token[256];
  for (auto _ : state) {
    int tokens = 0;
    for (const std::string& path : g_layoutFiles) {
      FILE* file = fopen(path.c_str(), "r");
      if (!file) continue;
      while (fscanf(file, "%255s", token) == 1) ++tokens;
      fclose(file);
    }
    benchmark::DoNotOptimize(tokens);
  }
}

}  // namespace

int main(int argc, char** argv) {
  g_ready = Prepare();
  printf("%zu layout files\n", g_layoutFiles.size());
  RatioReporter ratios;
  ratios.AddPair(
      "the editor's panel set-up beside fscanf reading the layout files' tokens (target at most 4x)",
      {"PanelSetup", PanelSetup}, {"FscanfTokensBaseline", FscanfTokensBaseline},
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); });
  ratios.RunPairs(&argc, argv);
  g_GuiRoot.DeleteAll();
  for (EffectEntry& entry : g_EffectManager.entries) entry.effect->Release();
  g_EffectManager.entries.clear();
  g_TextureManager.ReleaseAll();
  test::StopEngineDevice();
  return 0;
}
