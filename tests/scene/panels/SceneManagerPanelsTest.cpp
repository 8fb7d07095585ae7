// The scene's panel set-up at start: each type's panel loaded from its
// layout file into the dock with its parameter rollouts, each material
// template's rollout in the model panel, each extension type's panel, and a
// tab per category with a button per type; without any widget (the
// screensaver's GUI) nothing is built but the tables are declared.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/assets/EffectManager.h"
#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"
#include "scene/GfxTypeDesc.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/ParamTable.h"
#include "scene/SceneManager.h"
#include "tests/support/TestSupport.h"

namespace {

// Declares its one row but binds no field to it: these tests look at widgets and ids, never at
// values.
class RockTable : public ParamTable {
 public:
  void Declare() override { AddParam(ParamFloat, "weight", "Rock"); }
};

// A node type of a category, with a layout file (written by the test) and
// a table, or neither.
class CategoryType : public NodeTypeDesc {
 public:
  // Keeps the pointers and does not copy the text, so the arguments must outlive the object;
  // string literals do.
  CategoryType(const char* key, const char* category, bool withPanel)
      : key_(key), category_(category), withPanel_(withPanel) {}
  const char* GetKey() override { return key_; }
  const char* GetCategory() override { return category_; }
  const char* GetButtonCaption() override { return key_; }
  const char* GetGuiFile() override { return withPanel_ ? RockFile().c_str() : ""; }
  const char* GetDialogId() override { return withPanel_ ? "IDD_Rock" : ""; }
  ParamTable* GetParamTable() override { return withPanel_ ? &table : nullptr; }

  // The static inside the function is made on first use, so TempFolder() is not called while the
  // global types below are being constructed. It also keeps the c_str() returned by GetGuiFile
  // valid.
  static const std::string& RockFile() {
    static const std::string file = test::TempFolder() + "/Rock_GUI.txt";
    return file;
  }

  // Public so that a test can read the rows after Init has declared them.
  RockTable table;

 private:
  const char* key_;
  const char* category_;
  bool withPanel_;
};

// An extension type with a layout file of its own; its panel's content comes from that file alone.
class MossType : public GfxTypeDesc {
 public:
  const char* GetKey() override { return "Moss"; }
  const char* GetGuiFile() override { return MossFile().c_str(); }
  const char* GetDialogId() override { return "IDD_Moss"; }
  static const std::string& MossFile() {
    static const std::string file = test::TempFolder() + "/Moss_GUI.txt";
    return file;
  }
};

// Globals, because the registries are handed their addresses and outlive each test. The order of
// registration gives the buttons their numbers: Rock 0, Lamp 1, Stone 2.
CategoryType rock("Rock", "Geometry", true);
CategoryType lamp("Lamp", "Lighting", false);
// The lower-case category checks that categories are matched without regard to case: Stone must
// land on Rock's tab and not open a third one.
CategoryType stone("Stone", "geometry", false);
MossType moss;

class SceneManagerPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs before each test but the registries last for the whole process, so the static's
    // initializer registers the types just once.
    static bool registered = [] {
      NodeTypeRegistry::Instance().Register(&rock);
      NodeTypeRegistry::Instance().Register(&lamp);
      NodeTypeRegistry::Instance().Register(&stone);
      GfxTypeRegistry::Instance().Register(&moss);
      return true;
    }();
    (void)registered;
    // The panel itself is empty, so a rollout found in it later can only come from the type's
    // parameter table.
    test::WriteFile(CategoryType::RockFile(), "RolloutCollector IDD_Rock 0 0 240 300 \"Rock\" begin end\n");
    test::WriteFile(MossType::MossFile(),
                    "RolloutCollector IDD_Moss 0 0 240 300 \"Moss\" begin Button IDMS_Grow 4 4 80 22 1 0 "
                    "\"Grow\" end\n");
    // Inside this function the name stands for the path and hides the global node type. The
    // template is given the name "Stone", which the id rolloutmtl_Stone ends in.
    const std::string stone = test::TempFolder() + "/Stone.emt";
    test::WriteFile(stone, "[material]\ntechnique=Fx\nnumparams=1\nname0=Shine\ntype0=float\nvalue0=2\n");
    g_EffectManager.ReadMaterialFile(stone.c_str(), "", "Stone", 0);
    // Relative paths such as Data/GUI/Skin.xml are resolved from here. If the change of folder
    // fails, the fatal check in SetUp keeps the test body from running.
    ASSERT_EQ(chdir(TESSARY_LOOSE_DATA_FOLDER), 0);
  }
  // The GUI, the listener and the effect templates are global too, so each test has to hand them
  // on empty; SetUp reads the Stone template again every time.
  void TearDown() override {
    g_GuiRoot.DeleteAll();
    g_GuiListener.target = nullptr;
    g_EffectManager.templates.clear();
  }

  // The editor's widgets the set-up fills: the type tabs of the control
  // panel, the node editor's extension list and its dock, holding a model
  // panel.
  static void BuildEditorStandIn() {
    g_GuiRoot.Init("Data/GUI/Skin.xml");
    g_GuiRoot.AddWindow("IDD_ControlPanel", 0, 0, 1024, 120);
    g_GuiRoot.AddTabControl("IDD_ControlPanel", "IDCP_TypePanel", 4, 4, 900, 80);
    g_GuiRoot.AddWindow("IDD_NODEED", 764, 120, 260, 640);
    g_GuiRoot.AddListBox("IDD_NODEED", "IDNE_GFXSel", 4, 4, 200, 60);
    // A stale entry, there so that the item count of 0 after Init proves the list was cleared.
    g_GuiRoot.AddItemById("IDNE_GFXSel", "left over");
    g_GuiRoot.AddPanel("IDD_NODEED", NodePanelParentId, 0, 70, 250, 540);
    // Lies inside the dock, and is where the material template's rollout is expected.
    g_GuiRoot.AddRolloutCollector(NodePanelParentId, "IDD_EMD", 0, 0, 240, 500);
  }
};

TEST_F(SceneManagerPanels, TypePanelsRolloutsAndTypeButtonsAreBuiltInTheEditor) {
  // Has to come before Init, which puts its panels, tabs and rollouts into these widgets.
  BuildEditorStandIn();
  SceneManager::Instance().Init();
  BaseWidget* dock = g_GuiRoot.FindWidget(NodePanelParentId);
  for (const char* panel : {"IDD_Rock", "IDD_Moss"}) {
    SCOPED_TRACE(panel);
    BaseWidget* widget = g_GuiRoot.FindWidget(panel);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->GetParent(), dock);
    // The panels are loaded into the dock but stay hidden.
    EXPECT_FALSE(widget->IsVisible());
  }
  EXPECT_NE(g_GuiRoot.FindWidget("IDMS_Grow"), nullptr);
  ASSERT_NE(g_GuiRoot.FindWidget("rollout_IDD_Rock0"), nullptr);
  EXPECT_EQ(g_GuiRoot.FindWidget("rollout_IDD_Rock0")->GetParent(), g_GuiRoot.FindWidget("IDD_Rock"));
  ASSERT_NE(g_GuiRoot.FindWidget("rolloutmtl_Stone"), nullptr);
  EXPECT_EQ(g_GuiRoot.FindWidget("rolloutmtl_Stone")->GetParent(), g_GuiRoot.FindWidget("IDD_EMD"));
  EXPECT_EQ(g_GuiRoot.GetItemCountById("IDNE_GFXSel"), 0);

  struct Sheet {
    const char* id;
    const char* caption;
  } sheets[] = {{"NDPTabSheet0", "Geometry"}, {"NDPTabSheet1", "Lighting"}};
  for (const Sheet& sheet : sheets) {
    BaseWidget* widget = g_GuiRoot.FindWidget(sheet.id);
    ASSERT_NE(widget, nullptr) << sheet.id;
    EXPECT_EQ(widget->GetParent(), g_GuiRoot.FindWidget("IDCP_TypePanel"));
    EXPECT_STREQ(widget->GetText(), sheet.caption);
  }
  EXPECT_EQ(g_GuiRoot.FindWidget("NDPTabSheet2"), nullptr) << "\"geometry\" joins \"Geometry\"";
  struct Button {
    const char* id;
    const char* key;
    const char* sheet;
    // Buttons step 80 to the right within their own tab: 10, then 10 + 80 = 90, which leaves 5
    // between buttons 75 wide. The id number counts across all tabs, so Stone is button 2 but only
    // second on "Geometry".
    float x;
  } buttons[] = {{"NDP_Button0", "Rock", "NDPTabSheet0", 10},
                 {"NDP_Button1", "Lamp", "NDPTabSheet1", 10},
                 {"NDP_Button2", "Stone", "NDPTabSheet0", 90}};
  const std::vector<TypeButton>& list = SceneManager::Instance().TypeButtons;
  // Ends the test on a wrong count, since the loop uses the same index for the three expected
  // entries.
  ASSERT_EQ(list.size(), 3u);
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(buttons[i].id);
    EXPECT_STREQ(list[i].ButtonId, buttons[i].id);
    EXPECT_STREQ(list[i].TypeKey, buttons[i].key);
    BaseWidget* button = g_GuiRoot.FindWidget(buttons[i].id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParent(), g_GuiRoot.FindWidget(buttons[i].sheet));
    EXPECT_STREQ(button->GetText(), buttons[i].key);
    EXPECT_EQ(std::make_pair(button->GetX(), button->GetY()), std::make_pair(buttons[i].x, 4.0f));
    EXPECT_EQ(std::make_pair(button->GetWidth(), button->GetHeight()), std::make_pair(75.0f, 26.0f));
  }
  // A second run must replace the entries; adding to them would give 6.
  SceneManager::Instance().Init();
  EXPECT_EQ(SceneManager::Instance().TypeButtons.size(), 3u) << "the list starts again";
}

TEST_F(SceneManagerPanels, WithoutWidgetsNothingIsBuiltButTheTablesAreDeclared) {
  // Makes sure the GUI is empty whichever test ran before.
  g_GuiRoot.DeleteAll();
  SceneManager::Instance().Init();
  EXPECT_EQ(g_GuiRoot.GetChildCount(), 0);
  // The table belongs to a global type, so the other test may already have run Init on it;
  // declaring must still leave one row.
  EXPECT_EQ(rock.table.RowCount(), 1);
  EXPECT_STREQ(rock.table.RowAt(0).widgetId, "rollout_widget_IDD_Rock1");
  // The list is filled even though no button widget exists.
  EXPECT_EQ(SceneManager::Instance().TypeButtons.size(), 3u);
}

}  // namespace
