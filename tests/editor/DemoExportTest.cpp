// The demo scene loaded from a copy of the staged working folder, exported
// with the shipped Demo.ini: the screensaver carries the scene and every
// file the managers loaded, with the prepared saver's own resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "editor/LoadedFiles.h"
#include "editor/ScreensaverExport.h"
#include "platform/system/System.h"
#include "scene/SceneManager.h"
#include "tests/support/TestSupport.h"
#include "tests/support/scene/DemoScene.h"
#include "tests/support/scene/EmbeddedArchive.h"

namespace fs = std::filesystem;

namespace {

// Joins folder and name, upper-cases them, turns each '/' into '\\' and keeps one backslash of a
// run, so that two spellings of a path compare equal: "Data/" with "/Gui//a.tga" gives
// DATA\GUI\A.TGA. A single leading separator stays.
std::string Folded(std::string folder, const std::string& name) {
  std::string path = folder + name;
  std::string folded;
  for (char c : path) {
    // toupper is undefined for negative values, which a plain char outside ASCII may hold, hence
    // the cast to unsigned char first.
    char f = c == '/' ? '\\' : static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (!(f == '\\' && !folded.empty() && folded.back() == '\\')) folded += f;
  }
  return folded;
}

// Entry names folded as the archive compares them.
std::set<std::string> FoldedEntries(const std::string& executable) {
  // Names that fold alike merge into one, so count() on the result is 0 or 1.
  std::set<std::string> names;
  for (const auto& file : test::EmbeddedArchiveFiles(executable)) names.insert(Folded("", file.first));
  return names;
}

TEST(DemoExport, TheScreensaverCarriesTheLoadedScene) {
  // The export writes below this copy, leaving the staged folder as it was. Without an overwrite
  // option fs::copy throws if a file is already there.
  const std::string work = CurrentFolder() + "/work";
  fs::copy(TESSARY_WORKING_FOLDER, work, fs::copy_options::recursive);
  ASSERT_TRUE(test::LoadDemoScene(work, TESSARY_EXECUTABLE));
  const LoadedFiles files = LoadedFiles::FromManagers();
  SceneManager& scene = SceneManager::Instance();
  // An empty list would let the loops over models, effects, streams and textures below pass
  // without checking anything.
  EXPECT_FALSE(files.models.empty());
  EXPECT_FALSE(files.textures.empty());
  EXPECT_FALSE(files.effects.empty());
  EXPECT_FALSE(files.materials.empty());
  EXPECT_FALSE(files.streams.empty());
  EXPECT_FALSE(files.graphs.empty());
  test::MessageBoxLog boxes;
  ScreensaverExport exporter(scene.CurrentSceneFolder, scene.CurrentSceneName, files);
  ASSERT_TRUE(exporter.ExportPackage((work + "/SaverData/Demo.ini").c_str()));
  EXPECT_TRUE(boxes.Boxes().empty());
  const std::string executable = work + "/SaverData/OUT/tessary";
  std::set<std::string> resources;
  EnumerateResources(executable.c_str(), [&](const char* type, unsigned int id, DWORD) {
    resources.insert(std::string(type) + " " + std::to_string(id));
  });
  // Comparing whole sets makes a surplus resource fail as well as a lacking one; the order of
  // enumeration does not matter.
  EXPECT_EQ(resources,
            (std::set<std::string>{"MEDIADATA 455", "BASS 471", "DIALOG 2003", "DIALOG 235", "ICON 224"}));
  std::set<std::string> entries = FoldedEntries(executable);
  EXPECT_TRUE(entries.count("DATA\\SCENE.XML"));
  for (const auto& list : {files.models, files.effects}) {
    for (const LoadedFile& file : list)
      EXPECT_TRUE(entries.count(Folded(file.folder, file.name))) << file.name;
  }
  for (const std::string& stream : files.streams) EXPECT_TRUE(entries.count(Folded("", stream))) << stream;
  for (const char* asset :
       {"DATA\\DIGITS\\DIGITS.TGA", "DATA\\CLOCK\\TABLE.TGA", "DATA\\NOTIFICATION\\LOADER.JPG",
        "DATA\\BITMAP\\PREVIEW.BMP", "DATA\\CFG\\TEXT.TXT", "DATA\\CFG\\SETTINGS.TXT"}) {
    EXPECT_TRUE(entries.count(asset)) << asset;
  }
  // Textures of the GUI and the editor stay behind (their meshes go along).
  for (const LoadedFile& texture : files.textures) {
    std::string path = Folded(texture.folder, texture.name);
    // The path is already folded, so upper case and backslashes suffice here: a texture in
    // "Data/GUI/" counts as a tool's and must have 0 entries, one in "Data/Clock/" must have 1.
    bool tool =
        path.find("DATA\\GUI\\") != std::string::npos || path.find("DATA\\EDITOR\\") != std::string::npos;
    EXPECT_EQ(entries.count(path), tool ? 0u : 1u) << path;
  }
  test::UnloadDemoScene();
}

}  // namespace
