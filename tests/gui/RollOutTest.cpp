// Rollouts and their collector: the stack arithmetic, collapsing by the
// header, the scroll range, and children that are not rollouts.
#include <gtest/gtest.h>

#include "gui/RollOut.h"
#include "gui/RollOutCl.h"
#include "gui/ScrollBar.h"
#include "tests/gui/DrawLog.h"
#include "tests/gui/WidgetScript.h"

namespace {

using test::Move;
using test::Press;
using test::Release;
using test::Step;

// The collector places its rollouts while it is drawn, so a test that changes the scroll value,
// the visibility or the children calls Draw before it reads positions. Those positions are
// relative to the collector, while pointer and drawing coordinates include its offset of 100.
class RollOutScript : public test::WidgetScript {
 protected:
  // The base set-up runs first; the log then loads its own skin, which it needs before the first
  // Draw.
  void SetUp() override {
    WidgetScript::SetUp();
    drawLog.Load("Data/GUI/Skin.xml");
  }
  // A collector on the root at (100, 100), 200 x 200, without margins, with
  // rollouts "r0", "r1", "r2" of the given heights.
  RollOutCl* Build(std::vector<float> heights) {
    root.AddRolloutCollector("", "rcl", 100, 100, 200, 200);
    collector = static_cast<RollOutCl*>(root.FindWidget("rcl"));
    // With no margins the expected positions contain just the stack's own gaps of 5.
    collector->marginLeft = collector->marginTop = collector->marginRight = collector->marginBottom = 0;
    for (size_t i = 0; i < heights.size(); ++i) {
      std::string id = "r" + std::to_string(i);
      root.AddRollout("rcl", id.c_str(), 0, 0, 100, heights[i]);
    }
    // Without this first drawing the rollouts would not be laid out when a script starts pressing
    // on them.
    Draw();
    return collector;
  }
  // A frame's drawing, which lays the collector out.
  void Draw() { root.RenderAll(&drawLog); }
  // The lookup is by id each time, so it also finds rollouts added after Build, such as "r3".
  RollOut* Rollout(int i) {
    return static_cast<RollOut*>(root.FindWidget(("r" + std::to_string(i)).c_str()));
  }
  ScrollBar* Bar() { return ScrollBar::EmbeddedIn(collector); }

  test::DrawLog drawLog;
  RollOutCl* collector = nullptr;
};

TEST_F(RollOutScript, TheCollectorStacksItsRolloutsAndScrollsTheOverflow) {
  // Each rollout starts 5 below the end of the one before: 5, then 5 + 100 + 5 = 110, then 110 +
  // 50 + 5 = 165. The stack ends at 165 + 80 + 5 = 250, which is 50 more than the collector's 200,
  // hence the range.
  Build({100, 50, 80});
  EXPECT_EQ(Rollout(0)->y, 5);
  EXPECT_EQ(Rollout(1)->y, 110);
  EXPECT_EQ(Rollout(2)->y, 165);
  EXPECT_EQ(Rollout(0)->x, 5);
  EXPECT_EQ(Rollout(0)->w, 200 - 10 - Bar()->w);
  EXPECT_EQ(Bar()->w, Bar()->hArrowSize);
  EXPECT_EQ(Bar()->x, 200 - Bar()->hArrowSize);
  EXPECT_EQ(Bar()->GetRange(), 50);
  Bar()->SetValue(50);
  Draw();
  // The scroll value is taken off the stacked position: 5 - 50 = -45.
  EXPECT_EQ(Rollout(0)->y, -45);
  EXPECT_EQ(Bar()->GetValue(), 50);
  // The embedded bar shares the collector's id; the collector is found first.
  EXPECT_EQ(root.FindWidget("rcl"), collector);
  EXPECT_STREQ(Bar()->GetId(), "rcl");
}

TEST_F(RollOutScript, ScriptsToggleByTheHeaderAndTheStackFollowsInTheSameFrame) {
  struct Case {
    const char* script;
    std::vector<Step> steps;
    std::vector<bool> expanded;
    std::vector<float> y;
    int range;
  };
  // r0's header spans x 110..269 (its last 10 units 269..279), y 105..125.
  const Case cases[] = {
      {"a press on the header collapses the rollout; the others move up and the range becomes 0",
       {Press(200, 115), Release(200, 115)},
       {false, true, true},
       {5, 30, 85},
       0},
      {"a second press expands it again",
       {Press(200, 115), Release(200, 115), Press(200, 115), Release(200, 115)},
       {true, true, true},
       {5, 110, 165},
       50},
      {"the header's last 10 units do not toggle",
       {Press(272, 115), Release(272, 115)},
       {true, true, true},
       {5, 110, 165},
       50},
      {"a press in the body does not toggle",
       {Press(200, 160), Release(200, 160)},
       {true, true, true},
       {5, 110, 165},
       50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    RunScript([&] { Build({100, 50, 80}); }, c.steps);
    // Toggling changes the heights, and this single drawing has to bring the positions and the
    // range up to date together.
    Draw();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Rollout(i)->expanded, c.expanded[i]) << i;
      EXPECT_EQ(Rollout(i)->y, c.y[i]) << i;
    }
    // A collapsed rollout keeps just its header's height, and expanding it must give back the 100
    // it was built with.
    EXPECT_EQ(Rollout(0)->h, c.expanded[0] ? 100 : Rollout(0)->headHeight);
    EXPECT_EQ(Bar()->GetRange(), c.range);
    EXPECT_EQ(root.capture, nullptr);
  }
}

TEST_F(RollOutScript, DraggingTheBarOfAStackThatFitsKeepsItAtZero) {
  // Two rollouts of 40 end at 95 of 200, so there is nothing to scroll. The pointer at x 292 is on
  // the bar at the right edge, and it moves both down and up.
  RunScript([&] { Build({40, 40}); }, {Press(292, 200), Move(292, 230), Move(292, 150), Release(292, 150)});
  EXPECT_EQ(Bar()->GetRange(), 0);
  EXPECT_EQ(Bar()->GetValue(), 0);
}

TEST_F(RollOutScript, HiddenRolloutsLeaveNoGapAndOtherChildrenKeepTheirPlace) {
  // With r1 hidden, r2 moves up to 5 + 30 + 5 = 40 and the new r3 follows at 75. The label added
  // between them takes no place in the stack and keeps its own width.
  Build({30, 30, 30});
  root.SetVisibleById("r1", false);
  root.AddStatic("rcl", "label", 40, 150, 60, 20);
  root.AddRollout("rcl", "r3", 0, 0, 100, 30);
  Draw();
  EXPECT_EQ(Rollout(0)->y, 5);
  EXPECT_EQ(Rollout(2)->y, 40);
  EXPECT_EQ(Rollout(3)->y, 75);
  BaseWidget* label = root.FindWidget("label");
  EXPECT_EQ(label->x, 40);
  EXPECT_EQ(label->y, 150);
  EXPECT_EQ(label->w, 60);
}

TEST_F(RollOutScript, ARolloutDrawsItsHeaderAndFrameByItsState) {
  Build({100});
  RollOut* rollOut = Rollout(0);
  root.SetTextById("r0", "Look");
  // Build has already drawn a frame into this log, so it is emptied before the rollout alone is
  // rendered.
  drawLog.drawn.clear();
  rollOut->Render(&drawLog);
  float head = rollOut->headHeight;
  ASSERT_EQ(drawLog.Names(),
            (std::vector<std::string>{"RollOut_Back", "RollOut_Border", "RollOut_HeadMinus", "text:Look"}));
  // The background starts halfway down the header and loses the same half from its height, so it
  // still ends at the rollout's bottom.
  EXPECT_EQ(drawLog.drawn[0].target.y, 105 + head / 2);
  EXPECT_EQ(drawLog.drawn[0].target.h, 100 - head / 2);
  EXPECT_EQ(drawLog.drawn[2].target.x, 110);
  EXPECT_EQ(drawLog.drawn[2].target.w, rollOut->w - 10);
  EXPECT_EQ(drawLog.drawn[3].target.x, 105 + 25);
  EXPECT_EQ(drawLog.drawn[3].colour, 0xFF000000u);
  rollOut->expanded = false;
  drawLog.drawn.clear();
  rollOut->Render(&drawLog);
  EXPECT_EQ(drawLog.drawn[0].target.h, head / 4);
  EXPECT_EQ(drawLog.drawn[2].what, "RollOut_HeadPlus");
  // Just the flag was changed, so it is Render that brings the height in line with it.
  EXPECT_EQ(rollOut->h, head);
  EXPECT_EQ(rollOut->marginTop, rollOut->back->y1 + head);
}

}  // namespace
