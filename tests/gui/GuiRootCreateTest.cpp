// Every named creating operation of the root makes its widget class, with
// the listener, visibility and place its creating steps give it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"

namespace {

// The root is started with a skin file that doesn't exist, so creation is tested without a skin.
// The window made in SetUp is the parent that the cases name.
class GuiRootCreate : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Init("no skin here.xml");
    root.AddWindow("win", 10, 20, 300, 200);
  }
  // The listener is global and outlives the fixture; its target is cleared before the root is
  // destroyed so that it doesn't keep pointing at it.
  void TearDown() override { g_GuiListener.target = nullptr; }
  GuiRoot root;
};

TEST_F(GuiRootCreate, EachOperationMakesItsClass) {
  using Add = void (GuiRoot::*)(const char*, const char*, float, float, float, float);
  // The operations share one signature, so a member pointer can stand for each of them; listener
  // says whether the widget is expected to have one.
  struct Case {
    Add add;
    const char* typeName;
    bool listener;
  };
  const Case cases[] = {
      {&GuiRoot::AddButton, "Button", true},
      {&GuiRoot::AddCheckBox, "CheckBox", true},
      {&GuiRoot::AddStatic, "Static", true},
      {&GuiRoot::AddScrollBar, "ScrollBar", true},
      {&GuiRoot::AddPanel, "Panel", false},
      {&GuiRoot::AddTabControl, "TabSheetCntrl", false},
      {&GuiRoot::AddEditBox, "EditBox", true},
      {&GuiRoot::AddRollout, "RollOut", true},
      {&GuiRoot::AddRolloutCollector, "RollOutCl", true},
      {&GuiRoot::AddSlider, "Slider", true},
      {&GuiRoot::AddListBox, "ListBox", true},
      {&GuiRoot::AddComboBox, "ComboBox", true},
      {&GuiRoot::AddTreeList, "TreeList", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeName);
    // The id is built from the type name, as in idButton. The tab control's id, idTabSheetCntrl,
    // is used again after the loop as the parent of a tab sheet.
    std::string id = std::string("id") + c.typeName;
    (root.*c.add)("win", id.c_str(), 5, 6, 70, 80);
    BaseWidget* made = root.FindWidget(id.c_str());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeName(), c.typeName);
    EXPECT_EQ(made->GetParent(), root.FindWidget("win"));
    EXPECT_EQ(made->listener != nullptr, c.listener);
    EXPECT_TRUE(made->IsVisible());
    EXPECT_EQ(made->GetX(), 5);
    EXPECT_EQ(made->GetWidth(), 70);
    EXPECT_STREQ(made->GetText(), "");
    (root.*c.add)("no such parent", (id + "2").c_str(), 5, 6, 70, 80);
    // With an unknown parent the same operation must leave no widget behind under the new id.
    EXPECT_EQ(root.FindWidget((id + "2").c_str()), nullptr);
  }
  BaseWidget* window = root.FindWidget("win");
  EXPECT_STREQ(window->GetTypeName(), "Window");
  EXPECT_EQ(window->GetParent(), &root);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->listener, nullptr);
  root.AddTabSheet("idTabSheetCntrl", "page");
  BaseWidget* page = root.FindWidget("page");
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->GetTypeName(), "TabSheet");
  // A tab sheet is the one widget here that starts hidden.
  EXPECT_FALSE(page->IsVisible());
  EXPECT_EQ(page->listener, nullptr);
}

}  // namespace
