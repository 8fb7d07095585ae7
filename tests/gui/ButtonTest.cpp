// Buttons: presses and releases of both mouse buttons, toggles, the keys
// of a focused button, and what each style draws in each state.
#include <gtest/gtest.h>

#include "gui/Button.h"
#include "tests/gui/DrawLog.h"
#include "tests/gui/WidgetScript.h"

namespace {

using test::Keys;
using test::Move;
using test::Press;
using test::Release;
using test::RightPress;
using test::RightRelease;
using test::Step;

// Steps name their events as "id:code". The scripts below use 1 and 2 for the left press and
// release, 3 and 4 for the right ones, and 5, 6 and 7 for Enter, Left and Right on the focused
// button.
class ButtonScript : public test::WidgetScript {
 protected:
  // In a window whose client area starts at (4, 24): "push" (style 0) at
  // (14, 34), "toggle" (style 2) at (114, 34), "image" (style 1) at
  // (214, 34), "next" (style 0) at (14, 84), each 80 x 24.
  void Build() {
    // Children are placed relative to the client area, so 10, 10 becomes 14, 34 on the screen, and
    // the scripts use screen positions.
    root.AddWindow("win", 0, 0, 400, 300);
    root.AddButton("win", "push", 10, 10, 80, 24);
    root.AddButton("win", "toggle", 110, 10, 80, 24);
    root.AddButton("win", "image", 210, 10, 80, 24);
    root.AddButton("win", "next", 10, 60, 80, 24);
    root.SetStyleById("toggle", Button::kTextToggle);
    root.SetStyleById("image", Button::kImagePush);
  }
};

// A press captures the mouse, so its release goes to the pressed button wherever the pointer is.
// That is why a press on "toggle" released over "push" gives toggle:2 and leaves "push" silent,
// yet still checks the toggle.
TEST_F(ButtonScript, ScriptsGiveTheirEventsAndEndInTheirState) {
  struct Case {
    const char* script;
    std::vector<Step> steps;
    int toggleChecked;
    // The focused widget's id at the end, "" for none.
    const char* focused;
  };
  // In the step with Down and Enter together, Enter is reported by "push", which had the focus
  // when the step began, although the focus ends on "next". Going down passes over "toggle" and
  // "image", and going up from "push" wraps to "next", the only other button that can take the
  // focus.
  const Case cases[] = {
      {"press, then release outside the button: 1, then 2 through the capture",
       {Press(30, 40, {"push:1"}), Move(350, 250), Release(350, 250, {"push:2"})},
       0,
       "push"},
      {"a right press and release: 3 and 4",
       {RightPress(30, 40, {"push:3"}), RightRelease(300, 200, {"push:4"})},
       0,
       "push"},
      {"kept: a release over a button pressed elsewhere reports 2",
       {Press(130, 40, {"toggle:1"}), Release(30, 40, {"toggle:2"})},
       1,
       ""},
      {"a toggle pressed twice ends unchecked",
       {Press(130, 40, {"toggle:1"}), Release(130, 40, {"toggle:2"}), Press(130, 40, {"toggle:1"}),
        Release(130, 40, {"toggle:2"})},
       0,
       ""},
      {"a focused text button reports Enter, Left and Right",
       {Press(30, 40, {"push:1"}), Release(30, 40, {"push:2"}), Keys({SDL_SCANCODE_RETURN}, {"push:5"}),
        Keys({SDL_SCANCODE_LEFT}, {"push:6"}), Keys({SDL_SCANCODE_RIGHT}, {"push:7"})},
       0,
       "push"},
      {"Down moves the focus past buttons that cannot take it; Enter in the same step still reports",
       {Press(30, 40, {"push:1"}), Release(30, 40, {"push:2"}),
        Keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}, {"push:5"})},
       0,
       "next"},
      {"Up from the first goes round to the last focusable sibling",
       {Press(30, 40, {"push:1"}), Release(30, 40, {"push:2"}), Keys({SDL_SCANCODE_UP})},
       0,
       "next"},
      {"image and toggle buttons take no focus",
       {Press(230, 40, {"image:1"}), Release(230, 40, {"image:2"}), Keys({SDL_SCANCODE_RETURN})},
       0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Each case supplies Build anew, so that checks and focus are not meant to carry over from the
    // script before.
    RunScript([&] { Build(); }, c.steps);
    EXPECT_EQ(root.GetCheckedById("toggle"), c.toggleChecked);
    // FocusedWidget is null when nothing has the focus; that is compared as an empty id.
    EXPECT_STREQ(FocusedWidget ? FocusedWidget->GetId() : "", c.focused);
    // No script may leave "push" held down, even where its release came far outside it.
    EXPECT_FALSE(static_cast<Button*>(root.FindWidget("push"))->pushed);
  }
}

TEST_F(ButtonScript, ADisabledButtonGetsNoPress) {
  RunScript(
      [&] {
        Build();
        root.SetEnabledById("push", false);
      },
      {Press(30, 40), Release(30, 40)});
  // A disabled button must not take the capture either, or it would go on receiving the mouse.
  EXPECT_EQ(root.capture, nullptr);
}

// The element and caption colour of the text styles, and the image strip's
// quarter of the image styles, in each state.
TEST_F(ButtonScript, EachStyleDrawsTheLookOfItsState) {
  struct Case {
    int style;
    bool enabled, pushed, hover, focused;
    int checked;
    const char* element;  // or "region" for the image styles
    float v1;             // the quarter's top, -1 for nothing drawn
  };
  // For style 0 the first state that applies wins, in the order disabled, pushed, hover, focused.
  // Style 2 differs in two ways: unchecked, focus wins over hover; checked, it looks pushed at
  // rest and covered while it is pressed under the pointer. The image styles take the top quarter
  // at rest, then 0.25 for hover, 0.5 for pushed and 0.75 for disabled. A checked value of 2 in
  // style 3, and style 4 as a whole, draw nothing.
  const Case cases[] = {
      {0, true, false, false, false, 0, "Button", 0},
      {0, false, true, true, true, 0, "ButtonDisabled", 0},
      {0, true, true, true, true, 0, "ButtonPushed", 0},
      {0, true, false, true, true, 0, "ButtonCovered", 0},
      {0, true, false, false, true, 0, "ButtonActive", 0},
      {2, true, false, false, false, 0, "Button", 0},
      {2, true, false, true, true, 0, "ButtonActive", 0},
      {2, true, false, true, false, 0, "ButtonCovered", 0},
      {2, true, true, true, true, 0, "ButtonPushed", 0},
      {2, true, false, false, false, 1, "ButtonPushed", 0},
      {2, true, true, true, false, 1, "ButtonCovered", 0},
      {2, false, false, false, false, 1, "ButtonDisabled", 0},
      {1, true, false, false, false, 0, "region", 0.0f},
      {1, true, false, true, false, 0, "region", 0.25f},
      {1, true, true, true, false, 0, "region", 0.5f},
      {1, false, true, true, false, 0, "region", 0.75f},
      {3, true, false, false, false, 0, "region", 0.0f},
      {3, true, true, false, false, 0, "region", 0.5f},
      {3, true, false, true, false, 1, "region", 0.25f},
      {3, true, true, false, false, 1, "region", 0.5f},
      {3, false, false, false, false, 1, "region", 0.75f},
      {3, true, false, false, false, 2, "", -1},
      {4, true, false, false, false, 0, "", -1},
  };
  Build();
  test::DrawLog skin;
  skin.Load("Data/GUI/Skin.xml");
  Button* button = static_cast<Button*>(root.FindWidget("push"));
  root.SetTextById("push", "Go");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.style) + " " + c.element + " checked " + std::to_string(c.checked));
    // One button serves the whole table, so each row sets every state it lists; a state left out
    // would carry over from the row before.
    button->SetStyle(c.style);
    button->enabled = c.enabled;
    button->pushed = c.pushed;
    button->hover = c.hover;
    button->focused = c.focused;
    button->checked = c.checked;
    skin.drawn.clear();
    button->Render(&skin);
    if (c.v1 < 0) {
      EXPECT_TRUE(skin.drawn.empty());
      continue;
    }
    ASSERT_FALSE(skin.drawn.empty());
    EXPECT_EQ(skin.drawn[0].what, c.element);
    if (c.style == 1 || c.style == 3) {
      // An image button makes a single draw: its caption "Go" is set but does not appear.
      EXPECT_EQ(skin.drawn.size(), 1u);
      EXPECT_FLOAT_EQ(skin.drawn[0].v1, c.v1);
      EXPECT_FLOAT_EQ(skin.drawn[0].v2, c.v1 + 0.25f);
    } else {
      // The caption has to be the last draw, or the button's own element would cover it.
      EXPECT_EQ(skin.Names().back(), "text:Go");
    }
  }
}

// The product must be worked out afresh for each frame. If it were stored back into the button,
// the second frame would be darker than the first and fail the same check.
TEST_F(ButtonScript, TheCaptionTakesTheStateColourTimesTheWidgetColourEveryFrame) {
  Build();
  test::DrawLog skin;
  skin.Load("Data/GUI/Skin.xml");
  Button* button = static_cast<Button*>(root.FindWidget("push"));
  button->textColour = Color4(1.0f, 0.8f, 0.6f, 1.0f);
  root.SetTextById("push", "Go");
  root.SetColorById("push", 0.5f, 0.5f, 0.5f, 1.0f);
  for (int frame = 0; frame < 2; ++frame) {
    skin.drawn.clear();
    button->Render(&skin);
    const test::Drawn* caption = skin.Find("text:Go");
    ASSERT_NE(caption, nullptr);
    // 1.0, 0.8 and 0.6 times 0.5 give 0.5, 0.4 and 0.3, which times 255 and rounded down are 0x7F,
    // 0x66 and 0x4C; alpha stays 0xFF.
    EXPECT_EQ(caption->colour, 0xFF7F664Cu);
    // An uncentred caption starts 4 pixels plus the skin's offset in from the button's left edge.
    EXPECT_EQ(caption->target.x, button->x + 4 + button->textOffsetX);
  }
  // Centring goes through a different skin call, which the log records as "centred:" in place of
  // "text:".
  root.SetCenterTextById("push", true);
  skin.drawn.clear();
  button->Render(&skin);
  EXPECT_NE(skin.Find("centred:Go"), nullptr);
}

}  // namespace
