// What the editor's scene and export dialogs ask the file chooser: their
// filter named as the scene files are and showing every file, where they
// start, and the window they belong to (the device's). Each is cancelled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/SceneFileDialogs.h"
#include "engine/render/RenderDevice.h"
#include "platform/dialog/Dialog.h"
#include "platform/system/System.h"
#include "scene/SceneManager.h"

namespace {

// The texts of a filter list, up to the empty one that ends it.
std::vector<std::string> FilterTexts(const char* list) {
  std::vector<std::string> texts;
  for (; list && *list; list += texts.back().size() + 1) texts.push_back(list);
  return texts;
}

struct Asked {
  bool save = false;
  std::string title, file, folder;
  std::vector<std::string> filters;
  DWORD filterIndex = 0;
  HWND owner = nullptr;
};

TEST(SceneFileDialogs, EachNamesItsFilesShowsEveryFileAndBelongsToTheDevicesWindow) {
  HWND const window = reinterpret_cast<HWND>(0x5150);
  g_RenderDevice.focusWindow = window;
  SceneManager& scene = SceneManager::Instance();
  const std::string working = CurrentFolder();
  struct Case {
    const char* what;
    std::function<void()> open;
    bool save;
    const char* title;
    const char* file;
    std::string folder;
    std::vector<std::string> filters;
  };
  const Case cases[] = {
      {"load",
       [&] { SceneFileDialogs::Load(scene); },
       false,
       "Select Scene to Load",
       "*.xml",
       working + "/Data/Scenes/",
       {"Scene file (*.xml)", "*.*"}},
      {"save as",
       [&] { SceneFileDialogs::SaveAs(scene); },
       true,
       "Select Scene to save",
       "*.xml",
       working + "/Data/Scenes/",
       {"Scene file (*.xml)", "*.*"}},
      {"export",
       [&] { SceneFileDialogs::Export(scene); },
       false,
       "Select Saver INI",
       "*.ini",
       working + "/SaverData/",
       {"Scene file (*.ini)", "*.*"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Asked asked;
    SetFileDialogRecorder([&](const OPENFILENAMEA& dialog, bool save) {
      asked = {save,
               dialog.lpstrTitle,
               dialog.lpstrFile,
               dialog.lpstrInitialDir,
               FilterTexts(dialog.lpstrFilter),
               dialog.nFilterIndex,
               dialog.hwndOwner};
      return std::string();
    });
    c.open();
    EXPECT_EQ(asked.save, c.save);
    EXPECT_EQ(asked.title, c.title);
    EXPECT_EQ(asked.file, c.file);
    EXPECT_EQ(asked.folder, c.folder);
    EXPECT_EQ(asked.filters, c.filters);
    EXPECT_EQ(asked.filterIndex, 1u);
    EXPECT_EQ(asked.owner, window);
  }
  SetFileDialogRecorder({});
  g_RenderDevice.focusWindow = nullptr;
}

}  // namespace
