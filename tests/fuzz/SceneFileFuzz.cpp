// Feeds arbitrary bytes to the scene reader as a scene file, through the test
// node and extension types (a parameter of every kind); whatever loads fills
// the editor's node tree, its folders and TreePaths are read back from the
// tree, and it must save and load again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/GuiRoot.h"
#include "gui/TreeList.h"
#include "scene/SceneManager.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/scene/TestTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  test::RegisterTestTypes();
  static const std::string input = test::FuzzTempPath("scene-fuzz-in-");
  static const std::string output = test::FuzzTempPath("scene-fuzz-out-");
  if (!test::WriteFuzzInput(input, data, size)) return 0;
  SceneManager& scene = SceneManager::Instance();
  if (!g_GuiRoot.FindWidget("IDNE_NLIST")) g_GuiRoot.AddTreeList("", "IDNE_NLIST", 0, 0, 300, 500);
  if (scene.LoadScene(input.c_str()) == S_OK) {
    scene.FillNodeList();
    scene.RebuildFolders();
    for (const SceneFolder& folder : scene.sceneFolders) {
      if (!folder.path[0] || strlen(folder.path) >= TreeList::NameLength) abort();
    }
    size_t loaded = scene.Objects().size() + scene.Controllers().size();
    if (scene.SaveScene(output.c_str()) != S_OK) abort();
    scene.Clear();
    if (scene.LoadScene(output.c_str()) != S_OK) abort();
    if (scene.Objects().size() + scene.Controllers().size() != loaded) abort();
  }
  scene.Clear();
  return 0;
}
