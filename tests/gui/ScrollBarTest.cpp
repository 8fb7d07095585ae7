// Scroll bars: the thumb and travel arithmetic, relative drags, arrow steps,
// and a bar without room or range that keeps its position when dragged.
#include <gtest/gtest.h>

#include "gui/ScrollBar.h"
#include "tests/gui/DrawLog.h"
#include "tests/gui/WidgetScript.h"

namespace {

using test::Move;
using test::Press;
using test::Release;
using test::Step;

// Build makes the bar 16 units across in either direction, so a pointer at 108 is on its middle
// line. The root sets the style and the range by id, as it would for a bar in a layout.
class ScrollBarScript : public test::WidgetScript {
 protected:
  // A bar on the root at (100, 100), 16 wide (vertical) or high (horizontal).
  ScrollBar* Build(int style, float length, int range) {
    root.AddScrollBar("", "bar", 100, 100, style == ScrollBar::Vertical ? 16 : length,
                      style == ScrollBar::Vertical ? length : 16);
    root.SetStyleById("bar", style);
    root.SetRangeById("bar", range);
    return static_cast<ScrollBar*>(root.FindWidget("bar"));
  }
};

TEST_F(ScrollBarScript, ThumbAndTravelFollowTheRangeAndDragsMoveByRangePerTravel) {
  // `thumb` and `travel` are lengths along the bar; `travel` is what the thumb can move, the track
  // between the arrows less the thumb.
  struct Case {
    int style;
    float length;
    int range;
    float thumb, travel;
    // From position `start`, a press on the track at `from` along the bar,
    // then one move by `by`.
    int start;
    float from, by;
    int position;
  };
  // At length 200 the two arrows of 16 leave a track of 168. Range 100 gives a thumb of 168 - 100
  // = 68; range 1000 would make it negative, so it stops at 30 and the travel is 138. A move of 10
  // then gives 10 * 1000 / 138, cut to 72. At length 40 the track is 8, the travel is -22, and a
  // drag leaves the position at 50.
  const Case cases[] = {
      {ScrollBar::Vertical, 200, 100, 68, 100, 0, 150, 10, 10},
      {ScrollBar::Vertical, 200, 1000, 30, 138, 0, 150, 10, 72},
      {ScrollBar::Vertical, 200, 1000, 30, 138, 0, 150, -10, 0},
      {ScrollBar::Horizontal, 300, 100, 168, 100, 0, 250, 25, 25},
      {ScrollBar::Vertical, 200, 0, 168, 0, 0, 150, 10, 0},
      {ScrollBar::Vertical, 40, 100, 30, -22, 50, 120, 10, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " range " << c.range << " by " << c.by);
    ScrollBar* bar = nullptr;
    bool vertical = c.style == ScrollBar::Vertical;
    float across = 108;
    auto at = [&](float along) { return vertical ? Press(across, along) : Press(along, across); };
    Step press = at(c.from);
    // A press on the track reports twice, while the move and the release report once each, even
    // when the position stays the same.
    press.events = {"bar:8", "bar:8"};
    Step move = vertical ? Move(across, c.from + c.by, {"bar:8"}) : Move(c.from + c.by, across, {"bar:8"});
    Step release =
        vertical ? Release(across, c.from + c.by, {"bar:8"}) : Release(c.from + c.by, across, {"bar:8"});
    RunScript(
        [&] {
          bar = Build(c.style, c.length, c.range);
          bar->SetValue(c.start);
        },
        {press, move, release});
    // The thumb's length is read after the script, since setting a range leaves it at -1 until it
    // is worked out.
    EXPECT_EQ(bar->thumbLength, c.thumb);
    EXPECT_EQ(bar->GetValue(), c.position);
    EXPECT_FALSE(bar->dragging);
    test::DrawLog skin;
    skin.Load("Data/GUI/Skin.xml");
    bar->Render(&skin);
    const test::Drawn* thumb = skin.Find(vertical ? "ScrollV_Thumb" : "ScrollH_Thumb");
    ASSERT_NE(thumb, nullptr);
    float start = vertical ? thumb->target.y : thumb->target.x;
    // The thumb starts behind the first arrow and moves in proportion: at position 72 of 1000 it
    // is 138 * 72 / 1000 = 9.936 along. With range 0 there is nothing to divide by, and it stays
    // at the start of the track.
    float expected = 100 + bar->arrowSize + (c.range != 0 ? c.travel * c.position / c.range : 0);
    EXPECT_FLOAT_EQ(start, expected);
  }
}

TEST_F(ScrollBarScript, ScriptsGiveTheirEventsAndEndAtTheirPosition) {
  struct Case {
    const char* script;
    int start;
    std::vector<Step> steps;
    int position;
  };
  // With length 200 and range 100 one unit of pointer is one step. A move of 0.5 is half a step
  // and is dropped, and the next move counts from the new pointer position, so three of them still
  // leave 50.
  const Case cases[] = {
      {"arrow clicks step by one, stop at the ends and report nothing",
       0,
       {Press(108, 105), Release(108, 105), Press(108, 295), Release(108, 295), Press(108, 295),
        Release(108, 295)},
       2},
      {"the up arrow at 0 stays at 0", 0, {Press(108, 105), Release(108, 105)}, 0},
      {"the down arrow at the range stays there", 100, {Press(108, 295), Release(108, 295)}, 100},
      {"slow moves of less than a step each never add up",
       50,
       {Press(108, 150, {"bar:8", "bar:8"}), Move(108, 150.5f, {"bar:8"}), Move(108, 151, {"bar:8"}),
        Move(108, 151.5f, {"bar:8"}), Release(108, 151.5f, {"bar:8"})},
       50},
      {"a press on the thumb drags from where it is; the position does not jump",
       0,
       {Press(108, 250, {"bar:8", "bar:8"}), Move(108, 245, {"bar:8"}), Release(108, 245, {"bar:8"})},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScrollBar* bar = nullptr;
    RunScript(
        [&] {
          bar = Build(ScrollBar::Vertical, 200, 100);
          bar->SetValue(c.start);
        },
        c.steps);
    EXPECT_EQ(bar->GetValue(), c.position);
  }
}

// The script tries both ways of moving the bar, the down arrow at y 295 and a drag from the track.
// None of the steps may report an event or take the capture.
TEST_F(ScrollBarScript, ADisabledBarIgnoresTheMouse) {
  ScrollBar* bar = nullptr;
  RunScript(
      [&] {
        bar = Build(ScrollBar::Vertical, 200, 100);
        root.SetEnabledById("bar", false);
      },
      {Press(108, 295), Release(108, 295), Press(108, 150), Move(108, 170), Release(108, 170)});
  EXPECT_EQ(bar->GetValue(), 0);
  EXPECT_EQ(root.capture, nullptr);
}

// A value outside the range is moved to the nearer end: -5 becomes 0 and 105 becomes 100. The last
// case leaves 40 in place, so that the new range of 50, which could hold it, is seen to reset the
// position anyway.
TEST_F(ScrollBarScript, ValuesAreKeptToTheRangeAndANewRangeStartsAtZero) {
  ScrollBar* bar = Build(ScrollBar::Vertical, 200, 100);
  struct Case {
    int set, got;
  };
  for (const Case& c : {Case{-5, 0}, Case{105, 100}, Case{40, 40}}) {
    bar->SetValue(c.set);
    EXPECT_EQ(bar->GetValue(), c.got);
  }
  bar->SetRange(50);
  EXPECT_EQ(bar->GetValue(), 0);
  EXPECT_EQ(bar->thumbLength, -1);
  // The arrow size comes from the width of a sprite in the skin, so a changed skin picture layout
  // moves the tracks on which the numbers in these tests rest.
  EXPECT_EQ(bar->hArrowSize, root.skin.FindElement("ScrollBar", "ScrollH_LeftA")->sprites[0].w);
}

}  // namespace
