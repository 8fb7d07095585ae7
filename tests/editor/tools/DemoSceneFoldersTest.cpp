// The demo scene's folders, read through the scene file reader, written
// back and read again.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "nodes/NodeTypes.h"
#include "scene/SceneManager.h"

namespace {

// Loads the demo scene, checks its folders and which of them named nodes belong to, then saves,
// clears and reloads it and expects the same again. Folders turns each folder into its path plus
// open or closed, in list order; TreePaths maps node names to folder paths. Both return copies, so
// the first load can still be compared after Clear.
std::vector<std::string> Folders(const SceneManager& scene) {
  std::vector<std::string> folders;
  for (const SceneFolder& folder : scene.sceneFolders)
    folders.push_back(std::string(folder.path) + (folder.state ? " open" : " closed"));
  return folders;
}

// Objects come first, so a controller with the same name as an object replaces its entry.
std::map<std::string, std::string> TreePaths(SceneManager& scene) {
  std::map<std::string, std::string> paths;
  for (std::vector<SceneNode*>* list : {&scene.Objects(), &scene.Controllers()}) {
    for (SceneNode* node : *list) paths[node->Name] = node->TreePath;
  }
  return paths;
}

TEST(DemoSceneFolders, TheCamerasLightsAndEffectsAreInTheirFolders) {
  RegisterSceneTypes();
  g_ModelManager.quiet = true;
  SceneManager& scene = SceneManager::Instance();
  scene.Init();
  ASSERT_EQ(S_OK, scene.LoadScene((std::string(TESSARY_DATA_FOLDER) + "/Scene.xml").c_str()));
  const std::vector<std::string> folders = {"Cameras open", "Lights open", "Effects closed"};
  EXPECT_EQ(folders, Folders(scene));
  std::map<std::string, std::string> paths = TreePaths(scene);
  struct Case {
    const char* node;
    const char* folder;
  } cases[] = {{"OrbitTrack", "Cameras"}, {"FrontCamera", "Cameras"},   {"Director", "Cameras"},
               {"DemoSun", "Lights"},     {"DemoBlueLamp", "Lights"},   {"SceneGlow", "Effects"},
               {"FadeIn", "Effects"},     {"TipSparks", "Effects"},     {"DemoTerrain", ""},
               {"WallClock", ""},         {"ColumnShot", "Cameras"},    {"DistantBlur", "Effects"},
               {"GlowSwap", "Effects"},   {"RisingPebbles", "Effects"}, {"RingLantern", ""}};
  // Indexing adds a node the scene lacks with an empty path; the comparison after the reload then
  // fails, as the fresh map has no such entry.
  for (const Case& c : cases) EXPECT_EQ(c.folder, paths[c.node]) << c.node;
  ASSERT_EQ(S_OK, scene.SaveScene("Resaved.xml"));
  // Emptied first, so what is compared next comes from the saved file alone.
  scene.Clear();
  ASSERT_EQ(S_OK, scene.LoadScene("Resaved.xml"));
  EXPECT_EQ(folders, Folders(scene));
  EXPECT_EQ(paths, TreePaths(scene));
  scene.Clear();
}

}  // namespace
