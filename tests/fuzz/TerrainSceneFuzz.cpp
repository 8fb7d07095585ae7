// Feeds arbitrary bytes to the scene reader as a scene file with the real
// Terrain type registered: whatever a file asks of the grid (counts, sizes,
// layers, layer indices), the terrain stays bounded and consistent, and what
// loads saves and loads again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/assets/ModelManager.h"
#include "nodes/landscape/Terrain.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"

namespace {

std::string TempPath(const char* name) {
  const char* folder = getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/" + name + std::to_string(getpid()) + ".xml";
}

void CheckTerrains() {
  for (SceneNode* node : SceneManager::Instance().Objects()) {
    if (node->GetDescriptor() != Terrain::Descriptor()) continue;
    const Terrain* terrain = static_cast<const Terrain*>(node);
    if (terrain->NumX < Terrain::MinPoints || terrain->NumX > Terrain::MaxPoints ||
        terrain->NumZ < Terrain::MinPoints || terrain->NumZ > Terrain::MaxPoints ||
        terrain->cells.size() != static_cast<size_t>(terrain->NumX) * static_cast<size_t>(terrain->NumZ) ||
        terrain->layerCount < 1 || terrain->layerCount > Terrain::MaxLayers)
      abort();
    for (const LandCell& cell : terrain->cells)
      if (terrain->layerCount > 1 && (cell.TextIndex < 0 || cell.TextIndex >= terrain->layerCount)) abort();
    terrain->GetHeightAt(0.0f, 0.0f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = [] {
    g_ModelManager.quiet = true;
    NodeTypeRegistry::Instance().Register(Terrain::Descriptor());
    SceneManager::Instance().Init();
    return true;
  }();
  (void)registered;
  static const std::string input = TempPath("terrain-fuzz-in-");
  static const std::string output = TempPath("terrain-fuzz-out-");
  FILE* file = fopen(input.c_str(), "wb");
  if (!file) return 0;
  fwrite(data, 1, size, file);
  fclose(file);
  SceneManager& scene = SceneManager::Instance();
  if (scene.LoadScene(input.c_str()) == S_OK) {
    CheckTerrains();
    const size_t loaded = scene.Objects().size();
    if (scene.SaveScene(output.c_str()) != S_OK) abort();
    scene.Clear();
    if (scene.LoadScene(output.c_str()) != S_OK || scene.Objects().size() != loaded) abort();
    CheckTerrains();
  }
  scene.Clear();
  return 0;
}
