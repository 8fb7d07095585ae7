// Tab controls: heads and arrows, the page shown, and pages sized to the
// page area below the heads.
#include <gtest/gtest.h>

#include "gui/TabSheetCntrl.h"
#include "tests/gui/DrawLog.h"
#include "tests/gui/WidgetScript.h"

namespace {

using test::Press;
using test::Release;
using test::Step;

// Builds tab controls through the root's creating operations and checks which page shows, how
// large the pages are and what gets drawn. Build makes the control and its pages anew for each
// case, and Shown turns the children's visibility into page indices to compare with the control's
// selected index. Clicks run as scripted input through RunScript, which deletes the old widgets
// first, so a control pointer holds only until the next run. The sizing and drawing tests call
// Build directly and need no input.
class TabScript : public test::WidgetScript {
 protected:
  // A control on the root at (100, 100), 250 x 200: three 80-unit heads
  // from x 100; the arrow pair's halves at 318..334 and 334..350; the head
  // row 20 high.
  TabSheetCntrl* Build(int pages) {
    root.AddTabControl("", "tabs", 100, 100, 250, 200);
    for (int i = 0; i < pages; ++i) {
      std::string id = "page" + std::to_string(i);
      root.AddTabSheet("tabs", id.c_str());
      // The id doubles as the head's text, which is why the drawing test can look for
      // "text:page0".
      root.SetTextById(id.c_str(), id.c_str());
    }
    return static_cast<TabSheetCntrl*>(root.FindWidget("tabs"));
  }
  // The pages shown, by index.
  std::vector<int> Shown(TabSheetCntrl* tabs) {
    std::vector<int> shown;
    for (int i = 0; i < tabs->GetChildCount(); ++i) {
      if (tabs->GetChild(i)->IsVisible()) shown.push_back(i);
    }
    return shown;
  }
};

TEST_F(TabScript, HeadsAndArrowsChooseThePageShown) {
  // Each Press comes a second after the step before it, so repeated clicks stay single clicks. The
  // steps name no events, so RunScript also fails if a click reports one.
  auto click = [](float x) { return std::vector<Step>{Press(x, 110), Release(x, 110)}; };
  struct Case {
    const char* script;
    int pages;
    std::vector<Step> steps;
    int firstVisible, selected;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"after creating two or more pages the first is shown", 5, {}, 0, 0, {0}},
      {"kept: a single page stays hidden until its head is pressed", 1, {}, 0, 0, {}},
      {"its head pressed, the single page shows", 1, click(120), 0, 0, {0}},
      {"the right arrow pressed three times stops at pages - heads",
       5,
       test::Then({click(340), click(340), click(340)}),
       2,
       0,
       {0}},
      {"the third visible head with the heads scrolled by two selects page 4",
       5,
       test::Then({click(340), click(340), click(300)}),
       2,
       4,
       {4}},
      {"the left arrow stops at 0", 5, test::Then({click(340), click(325), click(325)}), 0, 0, {0}},
      {"a press right of the last head selects the last page", 2, click(300), 0, 1, {1}},
      {"kept: the arrow zones act without drawn arrows and take the press", 2, click(320), 0, 0, {0}},
      {"a press below the heads changes nothing", 5, {Press(120, 200), Release(120, 200)}, 0, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TabSheetCntrl* tabs = nullptr;
    // The control is created inside the callback because RunScript deletes all widgets before it
    // calls it.
    RunScript([&] { tabs = Build(c.pages); }, c.steps);
    // This counts the heads that fit, not the pages: 250 / 80 gives 3 even with a single page.
    EXPECT_EQ(tabs->visibleCount, 3);
    EXPECT_EQ(tabs->firstVisible, c.firstVisible);
    EXPECT_EQ(tabs->selected, c.selected);
    EXPECT_EQ(Shown(tabs), c.shown);
    EXPECT_FALSE(tabs->pressed);
    EXPECT_EQ(root.capture, nullptr);
  }
}

TEST_F(TabScript, PagesFillThePageAreaAndFollowItsSize) {
  TabSheetCntrl* tabs = Build(2);
  const SkinElement* back = root.skin.FindElement("TabSheetCntrl", "TabSheet_Back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(tabs->marginTop, back->y1 + tabs->headHeight);
  BaseWidget* page = root.FindWidget("page1");
  EXPECT_EQ(page->GetWidth(), 250 - back->x1 - back->x2);
  EXPECT_EQ(page->GetHeight(), 200 - tabs->marginTop - back->y2);
  // Only the control is resized here; the page has to follow by itself, and 400 / 80 raises the
  // head count to 5.
  root.SetWidthById("tabs", 400);
  root.SetHeightById("tabs", 300);
  EXPECT_EQ(page->GetWidth(), 400 - back->x1 - back->x2);
  EXPECT_EQ(page->GetHeight(), 300 - tabs->marginTop - back->y2);
  EXPECT_EQ(tabs->visibleCount, 5);
}

TEST_F(TabScript, TheFrameStartsUnderTheHeadsAndArrowsShowOnlyForMorePagesThanHeads) {
  test::DrawLog skin;
  skin.Load("Data/GUI/Skin.xml");
  // Three pages exactly fill the three heads, so the list of drawn items must end without arrows.
  TabSheetCntrl* tabs = Build(3);
  tabs->Render(&skin);
  EXPECT_EQ(skin.Names(),
            (std::vector<std::string>{"TabSheet_Back", "TabSheet_Border", "TabSheet_HeadSel", "text:page0",
                                      "TabSheet_Head", "text:page1", "TabSheet_Head", "text:page2"}));
  // The back starts offsetY above the lower edge of the heads and gains the same in height, so its
  // bottom stays at 100 + 200 = 300.
  EXPECT_EQ(skin.drawn[0].target.y, 100 + tabs->headHeight - tabs->offsetY);
  EXPECT_EQ(skin.drawn[0].target.h, 200 - tabs->headHeight + tabs->offsetY);
  // Item 5 is the text of page1, whose head starts one head width in, at 100 + 80 = 180. With a
  // head row of 20, the 16-high text is centred at y 102.
  EXPECT_EQ(skin.drawn[5].target.x, 180 + tabs->offsetX);
  EXPECT_EQ(skin.drawn[5].target.y, 100 + (tabs->headHeight - 16) / 2);
  // A fourth page is one more than the heads that fit, which brings the arrows in. Their pressed
  // state is set directly, without input.
  root.AddTabSheet("tabs", "page3");
  tabs->arrowState = TabSheetCntrl::kRightArrowPressed;
  skin.drawn.clear();
  tabs->Render(&skin);
  EXPECT_EQ(skin.Names().back(), "TabSheet_ArrowsRgt");
  EXPECT_EQ(skin.drawn.back().target.x, 350 - tabs->arrowsWidth);
}

}  // namespace
