// Check boxes (the box toggles, the caption does not; only the release that
// ends a press on the box reports 2) and statics (their looks and the
// double click).
#include <gtest/gtest.h>

#include "gui/CheckBox.h"
#include "gui/Static.h"
#include "tests/gui/DrawLog.h"
#include "tests/gui/WidgetScript.h"

namespace {

using test::DoubleClick;
using test::Move;
using test::Press;
using test::Release;
using test::Step;

// The panel is there as a place to press without taking the capture, so that a later release can
// reach the check box without a press of its own.
class CheckBoxScript : public test::WidgetScript {
 protected:
  // In a window whose client area starts at (4, 24): the check box "box" at
  // (14, 34), 150 x 24, its 16 x 16 box at (14..30, 38..54); a panel
  // "plain" at (14, 84) that takes no capture; a static "label" at (14, 134).
  void Build() {
    root.AddWindow("win", 0, 0, 400, 300);
    root.AddCheckBox("win", "box", 10, 10, 150, 24);
    root.AddPanel("win", "plain", 10, 60, 150, 40);
    root.AddStatic("win", "label", 10, 110, 150, 20);
  }
};

TEST_F(CheckBoxScript, ScriptsGiveTheirEventsAndEndInTheirState) {
  struct Case {
    const char* script;
    std::vector<Step> steps;
    int checked;
  };
  // A release reports 2 only if the press began on the box. The panel case presses at (50, 90),
  // drags to (20, 45) and lets go over the box, which stays silent and unchecked. The edges belong
  // to the box: (30, 54) is its far corner, 14 + 16 across and 38 + 16 down.
  const Case cases[] = {
      {"the box pressed twice: 1, 2, 1, 2 and unchecked",
       {Press(20, 45, {"box:1"}), Release(20, 45, {"box:2"}), Press(20, 45, {"box:1"}),
        Release(20, 45, {"box:2"})},
       0},
      {"the box's edges count as the box", {Press(30, 54, {"box:1"}), Release(30, 54, {"box:2"})}, 1},
      {"a press on the caption neither toggles nor reports", {Press(100, 45), Release(100, 45)}, 0},
      {"a stray release (a press on the caption) reports nothing",
       {Press(100, 45), Move(20, 45), Release(20, 45)},
       0},
      {"a stray release (a press elsewhere dragged onto the box) reports nothing",
       {Press(50, 90), Move(20, 45), Release(20, 45)},
       0},
      {"the box pressed and released off it still ends its press",
       {Press(20, 45, {"box:1"}), Move(300, 250), Release(300, 250, {"box:2"})},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    RunScript([&] { Build(); }, c.steps);
    EXPECT_EQ(root.GetCheckedById("box"), c.checked);
    // Whether or not the press was on the box, the capture has to be free again once the button is
    // up.
    EXPECT_EQ(root.capture, nullptr);
  }
}

// The ordinary click that comes first reports nothing; only the double click gives an event, with
// code 12.
TEST_F(CheckBoxScript, AStaticReportsItsDoubleClick) {
  RunScript([&] { Build(); }, {Press(50, 140), Release(50, 140), DoubleClick(50, 140, {"label:12"})});
}

// The widget's colour is set to a dark grey to show that it tints neither part: the box is drawn
// in white and the caption in black.
TEST_F(CheckBoxScript, TheBoxIsCentredAndTheCaptionBlackBesideIt) {
  Build();
  root.SetTextById("box", "Active");
  root.SetColorById("box", 0.2f, 0.2f, 0.2f, 1.0f);
  test::DrawLog skin;
  skin.Load("Data/GUI/Skin.xml");
  root.FindWidget("box")->Render(&skin);
  ASSERT_EQ(skin.Names(), (std::vector<std::string>{"CheckBox_uncheck", "text:Active"}));
  // The 16 pixel box is centred in the 24 pixel row: 34 + (24 - 16) / 2 = 38. The caption starts
  // at the box's right edge, 14 + 16 = 30, and is centred by the font's height.
  EXPECT_EQ(skin.drawn[0].target.y, 38.0f);
  EXPECT_EQ(skin.drawn[0].target.w, 16.0f);
  EXPECT_EQ(skin.drawn[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(skin.drawn[1].target.x, 30.0f);
  EXPECT_EQ(skin.drawn[1].target.y, 34 + 12 - skin.fontSize / 2);
  EXPECT_EQ(skin.drawn[1].colour, 0xFF000000u);
  // A value other than 0 and 1 still draws the checked element.
  root.SetCheckedById("box", 5);
  skin.drawn.clear();
  root.FindWidget("box")->Render(&skin);
  EXPECT_EQ(skin.drawn[0].what, "CheckBox_check");
}

// Which draws a static makes for each combination of its options.
TEST_F(CheckBoxScript, AStaticDrawsItsTextAndImageByItsOptions) {
  struct Case {
    bool frame, image, centre, justify;
    std::vector<std::string> names;
    float textX, textY;
    bool frameColour;
  };
  // The static is at (14, 134), 150 x 20; the skin's "Text_offset_x" is read below.
  const Case cases[] = {
      {false, false, false, false, {"text:Hi"}, 14, 134, false},
      {false, false, false, true, {"text:Hi"}, 14, 134, false},
      {false, false, true, false, {"centred:Hi"}, 14, 134, false},
      {false, true, false, false, {"image", "text:Hi"}, -1, -2, false},
      {true, false, false, false, {"text:Hi"}, -1, -2, true},
      {true, true, false, false, {"text:Hi"}, -1, -2, true},
      {true, true, true, false, {"centred:Hi"}, 14, 134, true},
  };
  Build();
  root.SetTextById("label", "Hi");
  Static* label = static_cast<Static*>(root.FindWidget("label"));
  test::DrawLog skin;
  skin.Load("Data/GUI/Skin.xml");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << c.image << c.centre << c.justify);
    // The options are set on one static for the whole table, so each row sets the four of them.
    root.SetFrameStyleById("label", c.frame);
    root.SetShowImageById("label", c.image);
    root.SetCenterTextById("label", c.centre);
    root.SetJustifyById("label", c.justify);
    skin.drawn.clear();
    label->Render(&skin);
    EXPECT_EQ(skin.Names(), c.names);
    // The text comes after the image, so the last draw is the text in each row.
    const test::Drawn& text = skin.drawn.back();
    // -1 and -2 stand for the offset text at the vertical middle.
    EXPECT_EQ(text.target.x, c.textX == -1 ? 14 + label->textOffsetX : c.textX);
    // The middle is 134 + 20 / 2, less half the font's height.
    EXPECT_EQ(text.target.y, c.textY == -2 ? 134 + 10 - skin.fontSize / 2 : c.textY);
    Color4 colour = c.frameColour ? label->frameTextColour : label->textColour;
    EXPECT_EQ(text.colour, colour.ToArgb(1.0f));
  }
}

// An empty name with index -1 is the state of a static that has no image. Setting a handle must
// keep both its name and its index.
TEST_F(CheckBoxScript, AStaticsImageIsEmptyAfterSkinningUntilOneIsGiven) {
  Build();
  TextureHandle image = root.GetImageById("label");
  EXPECT_STREQ(image.name, "");
  EXPECT_EQ(image.index, -1);
  TextureHandle given;
  snprintf(given.name, sizeof given.name, "%s", "swatch.png");
  given.index = 7;
  root.SetImageById("label", given);
  EXPECT_STREQ(root.GetImageById("label").name, "swatch.png");
  EXPECT_EQ(root.GetImageById("label").index, 7);
  // The flag is set after the image and read back on its own.
  root.SetAuxFlagById("label", true);
  EXPECT_TRUE(root.GetAuxFlagById("label"));
}

}  // namespace
