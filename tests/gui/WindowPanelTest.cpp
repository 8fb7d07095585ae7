// Windows and panels: dragging by the title bar, the capture a drag leaves,
// releases routed to the child that holds the window's capture, and the
// client area that children sit in.
#include <gtest/gtest.h>

#include "gui/Button.h"
#include "gui/Panel.h"
#include "gui/Window.h"
#include "tests/gui/DrawLog.h"
#include "tests/gui/WidgetScript.h"

namespace {

using test::Move;
using test::Press;
using test::Release;
using test::Step;

// Each test scripts pointer presses, moves and releases against one window and then checks where
// the window ends, who holds the capture and which events the buttons logged. Build sets up the
// window and its two buttons and refreshes the window pointer that the expectations read.
// RunScript takes the setup and a whole list of steps, while RunStep carries on from the state the
// last script left. The drawing test skips Build and makes its own window with a panel in it.
class WindowScript : public test::WidgetScript {
 protected:
  // A window at (100, 100), 300 x 200, with its client area 24 below its
  // top and 4 in from the other edges; buttons "ok" at (114, 134) and "off"
  // at (114, 174) in it, each 80 x 24.
  void Build() {
    root.AddWindow("win", 100, 100, 300, 200);
    root.AddButton("win", "ok", 10, 10, 80, 24);
    root.AddButton("win", "off", 10, 50, 80, 24);
    window = static_cast<Window*>(root.FindWidget("win"));
  }
  Window* window = nullptr;
};

TEST_F(WindowScript, ScriptsGiveTheirEventsAndEndWhereTheyShould) {
  // What a case changes after Build. Each change looks up a widget or uses the window pointer, so
  // it has to run inside the setup lambda once the widgets exist.
  enum Setup { kPlain, kModal, kDisabledOff, kNoTitleBar };
  struct Case {
    const char* script;
    Setup setup;
    std::vector<Step> steps;
    // Where the window's top left corner ends. In the first case the pointer goes from (150, 110)
    // to (190, 140), a travel of 40 and 30, so (100, 100) becomes (140, 130).
    float x, y;
    // The window's capture at the end.
    bool windowCaptures;
  };
  // The points follow from the layout: y 110 lies in the title bar (100 to 124), (120, 140) in
  // "ok" and (120, 180) in "off". (250, 250) and (300, 250) lie in the window but on no button,
  // and (600, 600) lies outside it.
  const Case cases[] = {
      {"a title-bar drag moves the window by the pointer's travel",
       kPlain,
       {Press(150, 110), Move(170, 125), Move(190, 140), Release(190, 140)},
       140,
       130,
       false},
      {"a press below the title bar starts no drag",
       kPlain,
       {Press(250, 250), Move(270, 270), Release(270, 270)},
       100,
       100,
       false},
      {"a window without a title bar cannot be dragged",
       kNoTitleBar,
       {Press(150, 110), Move(170, 130), Release(170, 130)},
       100,
       100,
       false},
      {"a dialog button released off itself lets the capture go: the next press reaches no button",
       kModal,
       {Press(120, 140, {"ok:1"}), Move(300, 250), Release(300, 250, {"ok:2"}), Press(250, 250),
        Release(250, 250), Press(120, 180, {"off:1"}), Release(120, 180, {"off:2"})},
       100,
       100,
       false},
      {"a button released outside its window still reports its release",
       kPlain,
       {Press(120, 140, {"ok:1"}), Move(600, 600), Release(600, 600, {"ok:2"}), Press(120, 180, {"off:1"})},
       100,
       100,
       true},
      {"a disabled button in a window gets neither the press nor the release",
       kDisabledOff,
       {Press(120, 180), Release(120, 180), Press(120, 140, {"ok:1"}), Release(120, 180, {"ok:2"})},
       100,
       100,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    RunScript(
        [&] {
          Build();
          if (c.setup == kModal) root.SetModalById("win", true);
          if (c.setup == kDisabledOff) root.SetEnabledById("off", false);
          if (c.setup == kNoTitleBar) window->titleBar = nullptr;
        },
        c.steps);
    EXPECT_EQ(window->x, c.x);
    EXPECT_EQ(window->y, c.y);
    // This is the window's own capture, not the root's. Only the case that ends on a press, with
    // "off" still held, expects one; the others end on a release.
    EXPECT_EQ(window->capture != nullptr, c.windowCaptures);
    EXPECT_FALSE(window->dragging);
  }
}

TEST_F(WindowScript, AfterADragTheWindowKeepsTheCaptureUntilItsNextPress) {
  RunScript([&] { Build(); }, {Press(150, 110), Move(160, 110), Release(160, 110)});
  // The release ends the drag but leaves the root's capture with the window, now at (110, 100).
  EXPECT_EQ(root.capture, window);
  // The next press lands outside the window, yet reaches it first.
  RunStep(Press(700, 700));
  EXPECT_EQ(root.capture, nullptr);
  RunStep(Release(700, 700));
  // Emptied so that the comparison below sees the last press alone.
  log.events.clear();
  // "ok" moved with the window and now spans x 124 to 204, so 130 still hits it.
  RunStep(Press(130, 140));
  EXPECT_EQ(log.events, (std::vector<std::string>{"ok:1"}));
}

TEST_F(WindowScript, ChildrenSitInTheClientAreaAndMoveWithTheWindow) {
  Build();
  BaseWidget* ok = root.FindWidget("ok");
  float ax = 0, ay = 0;
  ok->GetAbsPos(ax, ay);
  // The expected places are computed from the skin's insets, so they hold if the skin changes.
  // With a left inset of 4, "ok" sits at 100 + 4 + 10 = 114.
  const SkinElement* clientArea = root.skin.FindElement("Window", "ClientArea");
  ASSERT_NE(clientArea, nullptr);
  EXPECT_EQ(ax, 100 + clientArea->x1 + 10);
  EXPECT_EQ(ay, 100 + clientArea->y1 + 10);
  EXPECT_EQ(window->marginRight, clientArea->x2);
  EXPECT_EQ(window->marginBottom, clientArea->y2);
  window->SetPos(50, 60);
  // The child was not touched, so its absolute place must come from its parent's new one: 50 + 4 +
  // 10 = 64.
  ok->GetAbsPos(ax, ay);
  EXPECT_EQ(ax, 50 + clientArea->x1 + 10);
}

TEST_F(WindowScript, WindowsDrawTheirThreeElementsAndCaptionAndPanelsDrawInWhite) {
  root.AddWindow("win", 100, 100, 300, 200);
  root.AddPanel("win", "panel", 10, 10, 100, 50);
  root.SetTextById("win", "Caption");
  root.SetColorById("win", 0.5f, 0.5f, 0.5f, 1.0f);
  root.SetColorById("panel", 0.5f, 0.5f, 0.5f, 1.0f);
  test::DrawLog skin;
  skin.Load("Data/GUI/Skin.xml");
  root.RenderAll(&skin);
  // The order matters: later elements cover earlier ones, and the indices into drawn below count
  // along this list.
  EXPECT_EQ(skin.Names(), (std::vector<std::string>{"ClientArea", "Border", "TitleBar", "text:Caption",
                                                    "Panel_Back", "Panel_Border"}));
  // 0.5 times 255 is 127.5, truncated to 0x7F in each colour channel; alpha 1 gives 0xFF.
  EXPECT_EQ(skin.drawn[0].colour, 0xFF7F7F7Fu);
  // Caption colour (white in the skin) times the widget colour.
  EXPECT_EQ(skin.drawn[3].colour, 0xFF7F7F7Fu);
  EXPECT_EQ(skin.drawn[3].target.x, 100 + static_cast<Window*>(root.FindWidget("win"))->captionOffsetX);
  // The panel was given the same grey as the window, so white here shows that its elements ignore
  // the widget colour.
  EXPECT_EQ(skin.drawn[4].colour, 0xFFFFFFFFu);
  EXPECT_EQ(skin.drawn[5].colour, 0xFFFFFFFFu);
  Panel* panel = static_cast<Panel*>(root.FindWidget("panel"));
  EXPECT_EQ(panel->marginLeft, panel->back->x1);
  EXPECT_FALSE(panel->CanFocus());
  EXPECT_EQ(panel->listener, nullptr);
}

}  // namespace
