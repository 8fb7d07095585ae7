/*
 * Checks how the root makes widgets and finds them again by id, and how it handles modal widgets,
 * centring, the pointer and unknown ids. Each test starts from a root without a skin that holds
 * one hidden parent widget with uneven margins. Widgets that log their setter calls turn the order
 * of creation into a string that can be compared. The listener is shared by all roots and reports
 * to the one initialised last, so it has to be released after each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"
#include "tests/gui/ProbeWidget.h"
#include "tests/support/TestSupport.h"

namespace {

using test::ProbeWidget;

// A widget that notes the order of the creating steps it goes through.
class StepWidget : public BaseWidget {
 public:
  // Each step adds its word and a space, so the expected strings end with a space too.
  std::string steps;
  void SetParent(BaseWidget* widget) override {
    steps += "parent ";
    BaseWidget::SetParent(widget);
  }
  void SetId(const char* newId) override {
    steps += "id ";
    BaseWidget::SetId(newId);
  }
  // Only notes the call and reports success; the base class isn't called, unlike in the other
  // steps.
  bool ApplySkin(GuiSkin* skin) override {
    steps += "skin ";
    return true;
  }
  void SetPos(float px, float py) override {
    steps += "pos ";
    BaseWidget::SetPos(px, py);
  }
  void SetSize(float pw, float ph) override {
    steps += "size ";
    BaseWidget::SetSize(pw, ph);
  }
  void SetText(const char* newText) override {
    steps += "text ";
    BaseWidget::SetText(newText);
  }
  void Show() override {
    steps += "show ";
    BaseWidget::Show();
  }
  void Hide() override {
    steps += "hide ";
    BaseWidget::Hide();
  }
  void SetListener(WidgetListener* newListener) override {
    steps += "listener ";
    BaseWidget::SetListener(newListener);
  }
};

class GuiRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Init("no skin here.xml");
    parent = new BaseWidget();
    root.AddChild(parent);
    parent->SetId("parent");
    parent->SetSize(300, 200);
    // Unequal margins tell the sides apart: the client area is 300 - 4 - 6 = 290 wide and 200 - 20
    // - 10 = 170 high.
    parent->marginLeft = 4;
    parent->marginRight = 6;
    parent->marginTop = 20;
    parent->marginBottom = 10;
  }
  // Runs before the root is destroyed, so the global listener isn't left pointing at it.
  void TearDown() override { g_GuiListener.target = nullptr; }

  // The cast isn't checked, so use it only for ids created as StepWidget; an unknown id gives
  // null.
  StepWidget* Made(const char* id) { return static_cast<StepWidget*>(root.FindWidget(id)); }

  GuiRoot root;
  BaseWidget* parent = nullptr;
};

TEST_F(GuiRootTest, CreatingOperationsTakeTheirStepsInOrder) {
  root.AddWidget<StepWidget>("parent", "plain", 1, 2, 30, 40, true);
  root.AddWidget<StepWidget>("parent", "quiet", 1, 2, 30, 40, false);
  root.AddWindowWidget<StepWidget>("window", 5, 6, 70, 80);
  root.AddTabSheetWidget<StepWidget>("parent", "sheet");
  root.AddWidget<StepWidget>("nobody", "lost", 1, 2, 3, 4, true);
  root.AddTabSheetWidget<StepWidget>("nobody", "lost");
  ASSERT_NE(Made("plain"), nullptr);
  // The listener is attached last, once the widget is placed and shown.
  EXPECT_EQ(Made("plain")->steps, "parent id skin pos size text show listener ");
  EXPECT_EQ(Made("plain")->listener, &g_GuiListener);
  EXPECT_EQ(Made("plain")->GetParent(), parent);
  EXPECT_EQ(Made("quiet")->steps, "parent id skin pos size text show ");
  EXPECT_EQ(Made("quiet")->listener, nullptr);
  // A window gets its id and skin before its parent, the reverse of the other widgets, whose
  // parent comes first.
  EXPECT_EQ(Made("window")->steps, "id skin parent pos size text show ");
  EXPECT_EQ(Made("window")->GetParent(), &root);
  EXPECT_EQ(Made("sheet")->steps, "parent id skin pos size text hide ");
  // The sheet was given no size by the caller; it fills the client area of its parent.
  EXPECT_EQ(Made("sheet")->w, 290.0f);
  EXPECT_EQ(Made("sheet")->h, 170.0f);
  EXPECT_FALSE(Made("sheet")->visible);
  EXPECT_EQ(root.FindWidget("lost"), nullptr);
  EXPECT_EQ(Made("plain")->x, 1.0f);
  EXPECT_EQ(Made("plain")->h, 40.0f);
  EXPECT_STREQ(Made("plain")->GetText(), "");
}

// Init leaves only the two built-in dialogs, the last made holding the focus.
TEST_F(GuiRootTest, InitDeletesTheWidgetsOfBeforeAndTakesTheListener) {
  ProbeWidget* probe = test::AddProbe(parent, "probe", 0, 0, 10, 10);
  probe->SetListener(&g_GuiListener);
  probe->SetFocused(true);
  GuiRoot other;
  // Initialising a second root takes the listener over, so the event of a widget that still hangs
  // in the first root is recorded by the second.
  other.Init("no skin here.xml");
  probe->Send(kEventEnter);
  EXPECT_TRUE(other.IsEvent("probe", kEventEnter));
  EXPECT_FALSE(root.IsEvent("probe", kEventEnter));
  // Deletes the fixture's parent and the probe, so neither pointer may be used afterwards.
  root.Init("no skin here.xml");
  ASSERT_EQ(root.GetChildCount(), 2);
  EXPECT_STREQ(root.GetChild(0)->GetId(), "IDD_ColorPicker");
  EXPECT_STREQ(root.GetChild(1)->GetId(), "IDD_EditBoxWin");
  EXPECT_EQ(root.FindWidget("probe"), nullptr);
  EXPECT_EQ(FocusedWidget, root.GetChild(1));
  EXPECT_EQ(root.w, 3200.0f);
}

TEST_F(GuiRootTest, AModalWidgetHoldsTheRootsCapture) {
  BaseWidget* dialog = new BaseWidget();
  root.AddChild(dialog);
  dialog->SetId("dialog");
  root.SetModalById("dialog", true);
  EXPECT_TRUE(dialog->IsModal());
  EXPECT_EQ(root.capture, dialog);
  EXPECT_TRUE(dialog->IsActive());
  // Becoming modal also moves the widget to the end of the child list.
  EXPECT_EQ(root.IndexOfChild(dialog), root.GetChildCount() - 1);
  // Clearing the modal state of an unknown id must not release the capture that another widget
  // holds.
  root.SetModalById("nobody", false);
  EXPECT_EQ(root.capture, dialog);
  root.SetModalById("dialog", false);
  EXPECT_FALSE(dialog->IsModal());
  EXPECT_EQ(root.capture, nullptr);
}

TEST_F(GuiRootTest, CenteringUsesTheBackBufferInPixelsAndTheVirtualScreenOtherwise) {
  g_RenderDevice.presentParameters.BackBufferWidth = 1920;
  g_RenderDevice.presentParameters.BackBufferHeight = 1080;
  parent->SetSize(400, 300);
  root.CenterOnScreenById("parent");
  // The virtual screen is 1024 by 768 whatever the back buffer: (1024 - 400) / 2 = 312 and (768 -
  // 300) / 2 = 234.
  EXPECT_EQ(parent->x, 312.0f);
  EXPECT_EQ(parent->y, 234.0f);
  root.skin.metricsMode = GuiSkin::PixelMetrics;
  root.CenterOnScreenById("parent");
  // In pixels the back buffer counts: (1920 - 400) / 2 = 760 and (1080 - 300) / 2 = 390.
  EXPECT_EQ(parent->x, 760.0f);
  EXPECT_EQ(parent->y, 390.0f);
  root.CenterOnScreenById("nobody");
}

TEST_F(GuiRootTest, TheMouseIsOverTheGuiOverAVisibleTopLevelWidgetOrWhileADialogIsOpen) {
  parent->SetPos(100, 100);
  // The point is inside the parent, but a widget that hasn't been shown doesn't count.
  EXPECT_FALSE(root.IsMouseOverGui(150, 150));
  parent->Show();
  EXPECT_TRUE(root.IsMouseOverGui(150, 150));
  EXPECT_FALSE(root.IsMouseOverGui(50, 150));
  // With a dialog open even a point beside every widget belongs to the GUI.
  root.modalMode = 1;
  EXPECT_TRUE(root.IsMouseOverGui(50, 150));
  EXPECT_TRUE(root.IsDialogOpen());
  // A window made modal is a dialog too while it shows: all input is its own.
  root.modalMode = 0;
  EXPECT_FALSE(root.IsDialogOpen());
  root.SetModalById("parent", true);
  EXPECT_TRUE(root.IsDialogOpen());
  EXPECT_TRUE(root.IsMouseOverGui(50, 150));
  // Hiding the window is enough to end the dialog, although it is still marked modal.
  parent->Hide();
  EXPECT_FALSE(root.IsDialogOpen());
  EXPECT_FALSE(root.IsMouseOverGui(50, 150));
  root.SetModalById("parent", false);
}

// A caller that asks for a widget no layout made shows up in the log, once
// per id; an id that exists but reported nothing is not missing.
TEST_F(GuiRootTest, IdsThatNameNoWidgetAreNotedOnceEach) {
  std::string logPath = test::TempFolder() + "/ids.log";
  g_Log.Open(logPath.c_str());
  GuiRoot uninitialised;
  // Before Init there are no widgets to find, so such calls are not noted as missing ids.
  uninitialised.SetTextById("before init", "x");
  uninitialised.IsEvent("before init", kEventEnter);
  EXPECT_TRUE(uninitialised.MissingIds().empty());
  root.RecordEvent("parent", kEventEnter);
  EXPECT_TRUE(root.IsEvent("parent", kEventEnter));
  // The id exists and only the event differs, so it must not appear among the missing ones.
  EXPECT_FALSE(root.IsEvent("parent", kEventLeftRelease));
  root.SetTextById("parent", "found");
  // The calls are repeated as a caller would each frame; every id may be noted only the first
  // time.
  for (int frame = 0; frame < 3; ++frame) {
    root.SetTextById("ghost", "x");
    EXPECT_STREQ(root.GetTextById("ghost"), "");
    EXPECT_FALSE(root.IsEvent("polled ghost", kEventLeftRelease));
    root.SetModalById("modal ghost", true);
    root.CenterOnScreenById("centred ghost");
  }
  // A plain lookup is a legitimate way to ask whether a widget exists, so it notes nothing.
  EXPECT_EQ(root.FindWidget("looked up"), nullptr);
  // The set is sorted by id, while the log lines further down keep the order of first use.
  const std::set<std::string, std::less<>> expected = {"centred ghost", "ghost", "modal ghost",
                                                       "polled ghost"};
  EXPECT_EQ(root.MissingIds(), expected);
  // The log is closed before it is read, so that all its lines are in the file.
  g_Log.Close();
  std::istringstream log(test::ReadFile(logPath));
  std::string lines;
  for (std::string line; std::getline(log, line);) {
    // Cuts off a carriage return if there is one; otherwise find gives npos and the whole line is
    // kept.
    if (line.find("ghost") != std::string::npos) lines += line.substr(0, line.find('\r')) + ";";
  }
  EXPECT_EQ(lines,
            "GUI: no widget has the id \"ghost\";GUI: no widget has the id \"polled ghost\";"
            "GUI: no widget has the id \"modal ghost\";GUI: no widget has the id \"centred ghost\";");
  root.Init("no skin here.xml");
  EXPECT_TRUE(root.MissingIds().empty());
}

}  // namespace
