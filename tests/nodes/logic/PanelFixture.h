// The GUI as the tools set it up for the node panels: the root with the
// shipped skin (working folder: the staged loose Data folder), a stand-in
// for the node editor's body that a type's layout file loads under, and the
// user's part played through the global listener and the fields' texts.
// Every id a panel asks for must name a widget of the layouts it loaded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"
#include "platform/dialog/Dialog.h"
#include "platform/system/System.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"

namespace test {

class PanelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(TESSARY_LOOSE_DATA_FOLDER), 0);
    g_ModelManager.quiet = true;
    g_GuiRoot.Init("Data/GUI/Skin.xml");
    g_GuiRoot.AddWindow("IDD_NODEED", 0, 0, 260, 760);
    g_GuiRoot.AddPanel("IDD_NODEED", NodePanelParentId, 0, 30, 250, 700);
  }
  void TearDown() override {
    std::string missing;
    for (const std::string& id : g_GuiRoot.MissingIds()) missing += " " + id;
    EXPECT_TRUE(missing.empty()) << "ids that name no widget:" << missing;
    SetFileDialogRecorder(nullptr);
    g_GuiRoot.DeleteAll();
    g_GuiListener.target = nullptr;
  }

  // The type's layout file as the panel set-up loads it, with the rollouts
  // of its parameter table.
  static void LoadLayout(NodeTypeDesc* type) {
    g_GuiRoot.LoadRolloutCollectorFile(type->GetGuiFile(), NodePanelParentId);
    if (ParamTable* table = type->GetParamTable()) {
      table->DeclareOnce();
      table->BuildRollouts(type->GetDialogId());
    }
    ASSERT_TRUE(g_GuiRoot.MissingIds().empty());
  }
  static void LoadLayout(GfxTypeDesc* type) {
    g_GuiRoot.LoadRolloutCollectorFile(type->GetGuiFile(), NodePanelParentId);
    ASSERT_TRUE(g_GuiRoot.MissingIds().empty());
  }
  // The event as the widget reports it in an input step; an empty id is a
  // step without one.
  static void Report(const std::string& widgetId, int code) {
    g_GuiRoot.RecordEvent("", 0);
    if (widgetId.empty()) return;
    BaseWidget* widget = g_GuiRoot.FindWidget(widgetId.c_str());
    ASSERT_NE(widget, nullptr) << widgetId;
    g_GuiListener.OnEvent(widget, code);
  }
  static std::string Text(const char* widgetId) { return g_GuiRoot.GetTextById(widgetId); }
  // The rows of a list.
  static std::vector<std::string> Items(const char* widgetId) {
    std::vector<std::string> items;
    for (int i = 0; i < g_GuiRoot.GetItemCountById(widgetId); ++i)
      items.push_back(g_GuiRoot.GetItemById(widgetId, i));
    return items;
  }
  // The open-file dialog answers with the file under the working folder
  // ("" cancels).
  static void AnswerFileDialog(const std::string& relativePath) {
    SetFileDialogRecorder([relativePath](const OPENFILENAMEA&, bool) {
      return relativePath.empty() ? std::string() : CurrentFolder() + "/" + relativePath;
    });
  }
};

}  // namespace test
