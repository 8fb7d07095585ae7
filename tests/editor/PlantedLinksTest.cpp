// A working folder can come from someone else's archive, with links planted
// where the editor writes: every write lands in the working folder as a file
// of its own, and nothing a link leads to changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/assets/MaterialInstance.h"
#include "engine/files/FolderHelpers.h"
#include "engine/files/IconScript.h"
#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "tests/editor/ScratchWorkingFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/scene/TestTypes.h"

namespace fs = std::filesystem;

namespace {

class PlantedLinksTest : public test::ScratchWorkingFolder {
 protected:
  void SetUp() override {
    ScratchWorkingFolder::SetUp();
    test::WriteFile(parent_ + "/outside/own.txt", "the user's own");
  }
  void TearDown() override {
    SceneManager::Instance().Clear();
    ScratchWorkingFolder::TearDown();
  }
  // A link at `relative` below W, in place of what stood there, to `target`
  // in P/outside, which need not exist.
  void Plant(const std::string& relative, const std::string& target) const {
    const fs::path at = fs::path(working_) / relative;
    fs::create_directories(at.parent_path());
    fs::remove(at);
    fs::create_symlink(parent_ + "/outside/" + target, at);
  }
  bool IsLink(const std::string& relative) const {
    struct stat info;
    return lstat((working_ + "/" + relative).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  }
};

HRESULT SaveSceneWithALamp(const char* path) {
  test::RegisterTestTypes();
  SceneManager& scene = SceneManager::Instance();
  if (scene.Objects().empty()) {
    SceneNode* lamp = NodeTypeRegistry::Instance().CreateByKey("TestLamp");
    lamp->SetName("Lamp");
    scene.Objects().push_back(lamp);
  }
  return scene.SaveScene(path);
}

bool SaveMaterial(const char* path) {
  MaterialInstance* material = new MaterialInstance(nullptr);
  material->SaveToFile(path);
  material->Release();
  return true;
}

// The scene save's old fixed temporary name and the scene's own name carry
// links, as do the other files the editor replaces; the log's name too.
TEST_F(PlantedLinksTest, NoWriteFollowsALinkOutOfTheWorkingFolder) {
  Plant("Editor_Log.txt", "own.txt");
  Plant("Data/Scenes/Test.xml.saving", "own.txt");
  Plant("Data/Scenes/Linked.xml", "own.txt");
  Plant("Data/Scenes/New.xml.saving", "scene.xml");
  Plant("video.ini", "video.ini");
  Plant("Data/Shaders/EMD/Mine.mtl", "own.txt");
  Plant("Copy/Box.EMD", "own.txt");
  Plant("script.txt", "script.txt");
  const auto outside = Listing(parent_ + "/outside");

  test::MessageBoxLog boxes;
  g_Log.Open("Editor_Log.txt");
  g_Log.Write("a line");
  g_Log.Close();
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  for (const test::MessageBoxLog::Box& box : boxes.Boxes()) EXPECT_EQ(box.caption, "Cant create log  file");
  EXPECT_TRUE(IsLink("Editor_Log.txt"));

  struct Case {
    const char* file;
    std::function<bool()> write;
    const char* begins;
  } cases[] = {
      {"Data/Scenes/Test.xml", [] { return SaveSceneWithALamp("Data\\Scenes\\Test.xml") == S_OK; }, "<?xml"},
      {"Data/Scenes/Linked.xml", [] { return SaveSceneWithALamp("Data\\Scenes\\Linked.xml") == S_OK; },
       "<?xml"},
      {"Data/Scenes/New.xml", [] { return SaveSceneWithALamp("Data\\Scenes\\New.xml") == S_OK; }, "<?xml"},
      {"video.ini",
       [] {
         g_RenderDevice.WriteVideoIni();
         return true;
       },
       "FullScreen="},
      {"Data/Shaders/EMD/Mine.mtl", [] { return SaveMaterial("Data\\Shaders\\EMD\\Mine.mtl"); },
       "  [material]"},
      {"Copy/Box.EMD",
       [] { return CopyFileCreatingFolders("Box.EMD", "Data\\Meshes\\", "Box.EMD", "Copy\\"); }, "box mesh"},
      {"script.txt", [] { return IconScript::Write("script.txt", "/w/tessary", "/w/icon.ico"); }, "Sub Main"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.write()) << c.file;
    EXPECT_FALSE(IsLink(c.file)) << c.file;
    EXPECT_EQ(test::ReadFile(working_ + "/" + c.file).rfind(c.begins, 0), 0u) << c.file;
  }
  EXPECT_TRUE(IsLink("Data/Scenes/Test.xml.saving"));
  EXPECT_TRUE(IsLink("Data/Scenes/New.xml.saving"));
  EXPECT_EQ(Listing(parent_ + "/outside"), outside);
  EXPECT_EQ(test::ReadFile(parent_ + "/outside/own.txt"), "the user's own");
}

}  // namespace
