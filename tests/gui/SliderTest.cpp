// Sliders: the value under the pointer, dragging the thumb and the marks
// (never past the previous mark, the later ones along with Shift), range 0,
// and a slider disabled during a drag.
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/Slider.h"
#include "tests/gui/DrawLog.h"
#include "tests/gui/WidgetScript.h"

namespace {

using test::Do;
using test::Hold;
using test::Let;
using test::Move;
using test::Press;
using test::Release;
using test::Step;

// The slider on the root at (100, 100), 210 x 30, with a thumb 10 wide: the
// pointer x of value v (range 100) is 105 + 2.05 v.
float At(int value) { return 105 + 2.05f * value; }

// Marks are added through the root in the order given, and the range is set before them. The tests
// reach the pointer positions through At, which holds for this place and width and for range 100.
class SliderScript : public test::WidgetScript {
 protected:
  Slider* Build(int range, std::vector<int> marks) {
    root.AddSlider("", "sl", 100, 100, 210, 30);
    root.SetRangeById("sl", range);
    for (int mark : marks) root.AddMarkById("sl", mark);
    return static_cast<Slider*>(root.FindWidget("sl"));
  }
};

TEST_F(SliderScript, ThePointerMapsOverTheTrackLessHalfAThumb) {
  Slider* slider = Build(100, {});
  // At has half of this width built in, so with another thumb the positions below would mean other
  // values and the test stops here.
  ASSERT_EQ(slider->ThumbWidth, 10);
  struct Case {
    float x;
    int range, value;
  };
  // The track runs from 105 to 310, 205 units. At(50) is 207.5, so it is 102.5 / 205, or half of
  // the range: 5 of 10. Pointers left of 105 give 0, those beyond 310 give the range, and range 0
  // gives 0 wherever the pointer is.
  const Case cases[] = {{50, 100, 0},    {104, 100, 0},   {At(37), 100, 37}, {At(100), 100, 100},
                        {600, 100, 100}, {At(50), 10, 5}, {At(50), 0, 0},    {600, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " in " << c.range);
    slider->SetRange(c.range);
    EXPECT_EQ(slider->ValueAt(c.x), c.value);
  }
}

TEST_F(SliderScript, ScriptsMoveTheThumbAndTheMarks) {
  // Code 8 is reported for the thumb and 9 for a mark; a press gives its event twice, a move or
  // release once.
  const std::vector<std::string> thumb = {"sl:8", "sl:8"}, mark = {"sl:9", "sl:9"};
  struct Case {
    const char* script;
    int range;
    std::vector<int> marks;
    std::vector<Step> steps;
    int value;
    std::vector<int> endMarks;
  };
  // With Shift, moving mark 20 to 30 adds the same 10 to the later ones: 50 becomes 60 and 80
  // becomes 90. Without it, mark 50 dragged to 10 stops at 20 + 1 = 21, while mark 20 may pass the
  // next one and end at 90 before 50, so the marks need not be in ascending order. Shift is let go
  // within the script, so the key is up again when it ends.
  const Case cases[] = {
      {"a press moves the thumb there at once, a drag follows",
       100,
       {},
       {Press(At(40), 110, thumb), Move(At(60), 110, {"sl:8"}), Release(At(60), 110, {"sl:8"})},
       60,
       {}},
      {"left of the track gives 0, right of it the range",
       100,
       {},
       {Press(At(40), 110, thumb), Move(20, 110, {"sl:8"}), Move(900, 110, {"sl:8"}),
        Release(900, 110, {"sl:8"})},
       100,
       {}},
      {"a press on a mark's value drags the mark, not the thumb",
       100,
       {20, 50},
       {Press(At(50), 110, mark), Move(At(70), 110, {"sl:9"}), Release(At(70), 110, {"sl:9"})},
       0,
       {20, 70}},
      {"a mark dragged onto or before the previous one stops one above it",
       100,
       {20, 50},
       {Press(At(50), 110, mark), Move(At(10), 110, {"sl:9"}), Release(At(10), 110, {"sl:9"})},
       0,
       {20, 21}},
      {"with Shift held the later marks move along",
       100,
       {20, 50, 80},
       {Hold(SDL_SCANCODE_LSHIFT), Press(At(20), 110, mark), Move(At(30), 110, {"sl:9"}),
        Release(At(30), 110, {"sl:9"}), Let(SDL_SCANCODE_LSHIFT)},
       0,
       {30, 60, 90}},
      {"nothing keeps a mark below the next one",
       100,
       {20, 50},
       {Press(At(20), 110, mark), Move(At(90), 110, {"sl:9"}), Release(At(90), 110, {"sl:9"})},
       0,
       {90, 50}},
      {"with range 0 every pointer means 0",
       0,
       {},
       {Press(At(40), 110, thumb), Move(At(90), 110, {"sl:8"}), Release(At(90), 110, {"sl:8"})},
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Slider* slider = nullptr;
    RunScript([&] { slider = Build(c.range, c.marks); }, c.steps);
    EXPECT_EQ(slider->GetValue(), c.value);
    EXPECT_EQ(slider->Marks, c.endMarks);
    EXPECT_FALSE(slider->DraggingThumb);
    // -1 stands for no mark being dragged, as 0 is the index of the first one.
    EXPECT_EQ(slider->DraggedMark, -1);
    EXPECT_EQ(root.capture, nullptr);
  }
}

TEST_F(SliderScript, ADisabledSliderIgnoresTheMouseButADragItWasInEnds) {
  Slider* slider = nullptr;
  RunScript(
      [&] {
        slider = Build(100, {});
        root.SetEnabledById("sl", false);
      },
      {Press(At(40), 110), Release(At(40), 110)});
  EXPECT_EQ(slider->GetValue(), 0);
  // The slider is disabled between the press and the move. The value stays at the 40 set by the
  // press, the move to 60 reports nothing, and the release still has to end the drag and free the
  // capture. The last press at 90 then finds a disabled slider and does nothing.
  RunScript([&] { slider = Build(100, {}); },
            {Press(At(40), 110, {"sl:8", "sl:8"}), Do([&] { root.SetEnabledById("sl", false); }),
             Move(At(60), 110), Release(At(60), 110), Press(At(90), 110)});
  EXPECT_EQ(slider->GetValue(), 40);
  EXPECT_FALSE(slider->DraggingThumb);
  EXPECT_EQ(root.capture, nullptr);
}

TEST_F(SliderScript, RangesValuesAndMarks) {
  Slider* slider = Build(100, {});
  slider->SetValue(80);
  // A smaller range pulls the value down to its end, 80 to 50; the scroll bar differs here, as its
  // new range starts at 0.
  slider->SetRange(50);
  EXPECT_EQ(slider->GetValue(), 50);
  slider->SetValue(70);
  EXPECT_EQ(slider->GetValue(), 50);
  slider->SetValue(-3);
  EXPECT_EQ(slider->GetValue(), 0);
  // The second 30 is dropped, and the others stay in the order they were added, not sorted.
  for (int mark : {30, 10, 30, 20}) slider->AddMark(mark);
  EXPECT_EQ(slider->Marks, (std::vector<int>{30, 10, 20}));
  // The lookup takes an index and answers -1 outside the marks, whereas RemoveMark below takes the
  // mark's value.
  EXPECT_EQ(root.GetMarkById("sl", 1), 10);
  EXPECT_EQ(root.GetMarkById("sl", 3), -1);
  EXPECT_EQ(root.GetMarkById("sl", -1), -1);
  slider->RemoveMark(10);
  EXPECT_EQ(slider->Marks, (std::vector<int>{30, 20}));
  root.ClearMarksById("sl");
  EXPECT_TRUE(slider->Marks.empty());
}

// Ticks every 10 units with their labels, the filled part to the value and
// the thumb only while enabled.
TEST_F(SliderScript, TicksFillAndThumbAreDrawnAlongTheTrack) {
  struct Case {
    int range, value;
    bool enabled;
    int ticks;
    float fill;
  };
  // Ticks run from 0 in tens up to the range: 11 for 100, 10 for 95, whose last is 90, and one for
  // range 0. The fill is 5, half a thumb, plus 200 * value / range: 50 of 100 gives 105 and 95 of
  // 95 gives 205.
  const Case cases[] = {
      {100, 50, true, 11, 100 + 5}, {95, 95, true, 10, 200 + 5}, {0, 0, true, 1, 5}, {100, 0, false, 11, 5}};
  test::DrawLog skin;
  skin.Load("Data/GUI/Skin.xml");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "range " << c.range);
    // Each case needs a slider of its own under the same id, without the marks of the one before.
    root.DeleteAll();
    Slider* slider = Build(c.range, {c.range / 2});
    slider->SetValue(c.value);
    slider->SetEnabled(c.enabled);
    skin.drawn.clear();
    slider->Render(&skin);
    std::vector<std::string> names = skin.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "SliderThinMark"), c.ticks);
    EXPECT_EQ(std::count(names.begin(), names.end(), "SliderThumb"), c.enabled ? 1 : 0);
    const test::Drawn* fill = skin.Find("SliderOver");
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->target.w, c.fill);
    EXPECT_NE(skin.Find("text:0"), nullptr);
    // The label 100 appears just when the range reaches it, so range 95 must not show one past its
    // end.
    EXPECT_EQ(skin.Find("text:100") != nullptr, c.range == 100);
  }
}

}  // namespace
