// A type's editing panel as the editor holds it: the GUI root set up with
// the shipped skin, a stand-in node editor with the panels' parent, and the
// type's shipped layout read under it. Events reach the root through the
// global listener, as a widget reports them; the file dialog is answered by
// a recorder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"
#include "platform/dialog/Dialog.h"
#include "scene/NodePanel.h"
#include "tests/nodes/objects/MadeNodes.h"
#include "tests/support/TestSupport.h"

namespace test {

class ObjectPanel : public MadeNodes {
 protected:
  // The skin and the layouts join the test's own Data folder, which the
  // nodes' content is written to as well.
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(CurrentFolder()) / "Data";
    fs::create_directories(data / "Editor");
    fs::copy(fs::path(TESSARY_LOOSE_DATA_FOLDER) / "Data" / "GUI", data / "GUI", fs::copy_options::recursive);
    fs::copy(fs::path(TESSARY_DATA_FOLDER) / "Editor" / "Node GUI", data / "Editor" / "Node GUI",
             fs::copy_options::recursive);
    g_GuiRoot.Init("Data/GUI/Skin.xml");
    g_GuiRoot.AddWindow("IDD_NODEED", 0, 0, 260, 700);
    g_GuiRoot.AddPanel("IDD_NODEED", NodePanelParentId, 0, 40, 250, 600);
  }
  // Every id the type's operations asked for is in its layout.
  void TearDown() override {
    EXPECT_TRUE(g_GuiRoot.MissingIds().empty()) << *g_GuiRoot.MissingIds().begin();
    SetFileDialogRecorder(nullptr);
    g_GuiRoot.DeleteAll();
    g_GuiListener.target = nullptr;
    MadeNodes::TearDown();
  }

  // The layout a descriptor names, read under the panels' parent.
  void LoadLayout(const char* guiFile) { g_GuiRoot.LoadRolloutCollectorFile(guiFile, NodePanelParentId); }

  // This step's one event: the widget with the id reports the code.
  static void Report(const char* widgetId, int code) {
    g_GuiRoot.RecordEvent("", 0);
    BaseWidget* widget = g_GuiRoot.FindWidget(widgetId);
    ASSERT_NE(nullptr, widget) << widgetId;
    g_GuiListener.OnEvent(widget, code);
  }
  // A slider moved to `value` by the user.
  static void Slide(const char* widgetId, int value) {
    g_GuiRoot.SetValueById(widgetId, value);
    Report(widgetId, 8);
  }
  // A list row chosen by the user.
  static void Choose(const char* widgetId, int row) {
    g_GuiRoot.SetSelectionById(widgetId, row);
    Report(widgetId, 10);
  }
  static void Click(const char* widgetId) { Report(widgetId, 2); }

  static std::vector<std::string> Items(const char* widgetId) {
    std::vector<std::string> items;
    for (int i = 0; i < g_GuiRoot.GetItemCountById(widgetId); ++i)
      items.push_back(g_GuiRoot.GetItemById(widgetId, i));
    return items;
  }
};

}  // namespace test
