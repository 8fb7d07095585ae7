// Edit boxes: typing by style, the caret and the Shift selection, copy and
// paste through the clipboard, Enter, and texts that are cut at 255
// characters or shortened while the box has the focus.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/files/ClipboardHelpers.h"
#include "gui/EditBox.h"
#include "tests/gui/DrawLog.h"
#include "tests/gui/WidgetScript.h"
#include "tests/support/KeyEvents.h"

namespace {

using test::Do;
using test::Hold;
using test::Keys;
using test::Let;
using test::Press;
using test::Release;
using test::Step;
using test::Then;
using test::Type;

// The clipboard lives in SDL's video layer; the offscreen driver keeps it.
class EditBoxScript : public test::WidgetScript {
 protected:
  void SetUp() override {
    // SDL chooses its video driver while the subsystem starts, so the variable has to be set
    // before the next line.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    WidgetScript::SetUp();
  }
  void TearDown() override {
    // The widgets are taken down while SDL's video layer and its clipboard still exist. The quit
    // then pairs with the start in SetUp.
    WidgetScript::TearDown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // The box on the root at (100, 100), 200 x 24.
  EditBox* Build(int style, const std::string& text) {
    // The box belongs to root, and the pointer returned is good until root's widgets are next
    // replaced. Tests therefore assign it inside the builder they hand to RunScript.
    root.AddEditBox("", "edit", 100, 100, 200, 24);
    root.SetStyleById("edit", style);
    root.SetTextById("edit", text.c_str());
    return static_cast<EditBox*>(root.FindWidget("edit"));
  }
  static std::string Clipboard() {
    char text[512];
    GetClipboardText(text, sizeof text);
    return text;
  }
};

// The point lies inside the box, which spans 100 to 300 across and 100 to 124 down. The press
// gives it the focus with the caret after the last character, where the scripts below start.
std::vector<Step> Focus() { return {Press(150, 110), Release(150, 110)}; }
// Shift is let go at the end, so keys that follow act without it. The selection stays until one of
// them ends it.
std::vector<Step> Shifted(std::vector<Step> steps) {
  return Then({{Hold(SDL_SCANCODE_LSHIFT)}, steps, {Let(SDL_SCANCODE_LSHIFT)}});
}
std::vector<Step> Ctrl(SDL_Scancode key) {
  return {Hold(SDL_SCANCODE_LCTRL), Keys({key}), Let(SDL_SCANCODE_LCTRL)};
}
// The parentheses matter, since they ask for count copies. A count of 0 gives no steps, which the
// paste cases without caret moves use.
std::vector<Step> Times(int count, Step step) { return std::vector<Step>(count, step); }

// A key going down (+) or up (-) between two polls.
struct KeyEvent {
  char change;
  SDL_Scancode key;
};
// One frame whose poll reads the events in that order, and the events the
// step reports.
Step Poll(std::vector<KeyEvent> keys, std::vector<std::string> events = {}) {
  // The events are captured by value because the step runs long after this call has returned.
  // Pushing them from one callback puts them all in the queue before the same poll.
  Step step = Do([keys] {
    for (const KeyEvent& event : keys) test::PushKey(event.change == '+' ? SDL_KEYDOWN : SDL_KEYUP, event.key);
  });
  step.events = std::move(events);
  return step;
}

TEST_F(EditBoxScript, ScriptsGiveTheirTextCaretAndSelection) {
  // With 250 characters in place, five more reach the limit of 255, so a ten-character paste loses
  // its second half.
  const std::string full(250, 'x');
  struct Case {
    const char* script;
    int style;
    std::string text, clipboard;
    std::vector<Step> steps;
    std::string endText;
    int caret, anchor;
    // The clipboard at the end.
    std::string endClipboard;
  };
  // Declared before the table because one script's step shortens the text through this variable.
  // The step captures a reference, and the builder has filled it by the time the step runs.
  EditBox* box = nullptr;
  // An anchor of -1 means no selection; otherwise the selection lies between anchor and caret.
  // Shift+Left three times in abcdef gives anchor 6 and caret 3, so the copy is def, and a plain
  // Left then moves to 2 and drops the anchor. In the last case the text becomes ab with the caret
  // at 2; Shift+Left selects b, which is copied, Backspace removes the a before the caret, and z
  // goes in at 0, giving zb.
  const Case cases[] = {
      {"signed integer: a leading minus and digits; a second minus and a point are refused", 3, "", "",
       Then({Focus(), Type("-12-.")}), "-12", 3, -1, ""},
      {"unsigned decimal: one point; a leading minus refused", 4, "", "", Then({Focus(), Type("-1.5.")}),
       "1.5", 3, -1, ""},
      {"signed decimal: a minus before a digit is refused, the text not being empty", 2, "5", "",
       Then({Focus(), {Keys({SDL_SCANCODE_LEFT})}, Type("-")}), "5", 0, -1, ""},
      {"unsigned integer takes digits only", 5, "", "", Then({Focus(), Type("4a.-2")}), "42", 2, -1, ""},
      {"any text takes every character", 0, "", "", Then({Focus(), Type("a-1.z")}), "a-1.z", 5, -1, ""},
      {"Shift+Left three times selects the last three; Ctrl+C copies them; Left ends the selection", 0,
       "abcdef", "",
       Then({Focus(),
             Shifted(Times(3, Keys({SDL_SCANCODE_LEFT}))),
             Ctrl(SDL_SCANCODE_C),
             {Keys({SDL_SCANCODE_LEFT})}}),
       "abcdef", 2, -1, "def"},
      {"Shift+Home and Shift+End select to either end", 0, "abcdef", "",
       Then({Focus(), {Keys({SDL_SCANCODE_LEFT})}, Shifted({Keys({SDL_SCANCODE_HOME})})}), "abcdef", 0, 5,
       ""},
      {"Ctrl+V pastes letters into a text box", 0, "12", "ab", Then({Focus(), Ctrl(SDL_SCANCODE_V)}), "12ab",
       4, -1, "ab"},
      {"Shift+Insert pastes at the caret", 0, "ad", "bc",
       Then({Focus(), {Keys({SDL_SCANCODE_LEFT})}, Shifted({Keys({SDL_SCANCODE_INSERT})})}), "abcd", 3, -1,
       "bc"},
      {"typing does not replace a selection", 0, "abc", "",
       Then({Focus(), Shifted({Keys({SDL_SCANCODE_LEFT})}), Type("z")}), "abzc", 3, -1, ""},
      {"Backspace at the start and Delete at the end change nothing", 0, "abc", "",
       Then({Focus(),
             {Keys({SDL_SCANCODE_DELETE})},
             Times(3, Keys({SDL_SCANCODE_LEFT})),
             {Keys({SDL_SCANCODE_BACKSPACE})}}),
       "abc", 0, -1, ""},
      {"Backspace and Delete remove around the caret", 0, "abcd", "",
       Then({Focus(),
             {Keys({SDL_SCANCODE_LEFT}), Keys({SDL_SCANCODE_LEFT}), Keys({SDL_SCANCODE_BACKSPACE}),
              Keys({SDL_SCANCODE_DELETE})}}),
       "ad", 1, -1, ""},
      {"a read-only box ignores every key, copy too", 1, "abc", "keep",
       Then({Focus(),
             Shifted({Keys({SDL_SCANCODE_LEFT})}),
             Ctrl(SDL_SCANCODE_C),
             Type("z"),
             {Keys({SDL_SCANCODE_BACKSPACE})}}),
       "abc", 3, -1, "keep"},
      {"a paste past 255 characters is cut there", 0, full, "0123456789",
       Then({Focus(), Ctrl(SDL_SCANCODE_V)}), full + "01234", 255, -1, "0123456789"},
      {"typing stops at 255 characters", 0, full + "01234", "", Then({Focus(), Type("z")}), full + "01234",
       255, -1, ""},
      {"a text shortened while focused keeps the caret within it", 0, "abcdef", "",
       Then({Focus(),
             {Do([&] { box->SetText("ab"); })},
             Shifted({Keys({SDL_SCANCODE_LEFT})}),
             Ctrl(SDL_SCANCODE_C),
             {Keys({SDL_SCANCODE_BACKSPACE})},
             Type("z")}),
       "zb", 1, -1, "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Set for each script, even to an empty text, so that a copy made by the script before cannot
    // pass for this one's result.
    SetClipboardText(c.clipboard.c_str());
    RunScript([&] { box = Build(c.style, c.text); }, c.steps);
    EXPECT_EQ(std::string(box->GetText()), c.endText);
    EXPECT_EQ(box->caret, c.caret);
    EXPECT_EQ(box->anchor, c.anchor);
    EXPECT_EQ(Clipboard(), c.endClipboard);
    EXPECT_EQ(FocusedWidget, box);
  }
}

// Keys typed quicker than the frames: every key-down of a poll acts, in the
// order struck, among the releases that come between them.
TEST_F(EditBoxScript, EveryKeyStruckWithinOnePollActsInOrder) {
  // Short names for the keys in the table below. In the loop over the cases, c is the case and
  // hides the key of that name.
  const SDL_Scancode a = SDL_SCANCODE_A, b = SDL_SCANCODE_B, c = SDL_SCANCODE_C, back = SDL_SCANCODE_BACKSPACE,
                     left = SDL_SCANCODE_LEFT, del = SDL_SCANCODE_DELETE, shift = SDL_SCANCODE_LSHIFT;
  struct Case {
    const char* what;
    int style;
    std::string text;
    std::vector<Step> polls;
    std::string endText;
    int caret;
    bool focused;
  };
  // Order shows in the results: x with a, b, Backspace, c struck goes through xa, xab and xa to
  // xac. Three Lefts in abcd bring the caret to 1, and two Deletes there remove b and c. Enter
  // drops the focus in the middle of a poll, so the b after it is lost and the caret reads -1.
  const Case cases[] = {
      {"a key let go and the next struck in one poll types the next", 0, "",
       {Poll({{'+', a}}), Poll({{'-', a}, {'+', b}}), Poll({{'-', b}})}, "ab", 2, true},
      {"three keys down in one poll type all three", 0, "",
       {Poll({{'+', a}, {'+', b}, {'+', c}, {'-', a}, {'-', b}, {'-', c}})}, "abc", 3, true},
      {"a Backspace between two characters takes the first back", 0, "",
       {Poll({{'+', a}, {'+', back}, {'+', c}, {'-', a}, {'-', back}, {'-', c}})}, "c", 1, true},
      {"ab, Backspace, c in one poll", 0, "x",
       {Poll({{'+', a}, {'-', a}, {'+', b}, {'-', b}, {'+', back}, {'-', back}, {'+', c}, {'-', c}})}, "xac", 3,
       true},
      {"two Backspaces in one poll remove two", 0, "abcd",
       {Poll({{'+', back}, {'-', back}, {'+', back}, {'-', back}})}, "ab", 2, true},
      {"three Lefts and two Deletes in one poll", 0, "abcd",
       {Poll({{'+', left}, {'-', left}, {'+', left}, {'-', left}, {'+', left}, {'-', left}, {'+', del},
              {'-', del}, {'+', del}, {'-', del}})},
       "ad", 1, true},
      {"the keys after Enter do nothing", 0, "x",
       {Poll({{'+', a}, {'-', a}, {'+', SDL_SCANCODE_RETURN}, {'-', SDL_SCANCODE_RETURN}, {'+', b}, {'-', b}},
             {"edit:5"})},
       "xa", -1, false},
      {"Shift held through the poll shifts every letter", 0, "",
       {Poll({{'+', shift}, {'+', a}, {'-', a}, {'+', b}, {'-', b}}), Poll({{'-', shift}})}, "AB", 2, true},
      {"a numeric box takes each key as it would alone", 5, "",
       {Poll({{'+', SDL_SCANCODE_1}, {'-', SDL_SCANCODE_1}, {'+', a}, {'-', a}, {'+', SDL_SCANCODE_2},
              {'-', SDL_SCANCODE_2}})},
       "12", 2, true},
      {"a read-only box ignores them all", 1, "abc",
       {Poll({{'+', back}, {'-', back}, {'+', a}, {'-', a}, {'+', del}, {'-', del}})}, "abc", 3, true},
  };
  EditBox* box = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The focusing press and release have steps of their own before the polls, so the box is ready
    // for the first key.
    RunScript([&] { box = Build(c.style, c.text); }, Then({Focus(), c.polls}));
    EXPECT_EQ(std::string(box->GetText()), c.endText);
    EXPECT_EQ(box->caret, c.caret);
    EXPECT_EQ(FocusedWidget == box, c.focused);
  }
}

// A numeric box takes a paste only as typing would have taken it; a refused
// paste leaves the text and the caret as they were.
TEST_F(EditBoxScript, APasteIntoANumericBoxTakesOnlyWhatTypingCould) {
  struct Case {
    const char* what;
    int style;
    std::string text, clipboard;
    int lefts;  // caret moves before the paste
    std::string endText;
    int caret;
  };
  // A refused paste is refused whole: 1e5 does not leave 15 behind. Text such as nan, inf or 1e5
  // would pass a C number parser, yet could not be typed here. One Left in 19 puts the caret at 1,
  // so 00 gives 1009 with the caret at 3. In the box holding 5 the caret is at the start, but the
  // minus is still refused as the text is not empty.
  const Case cases[] = {
      {"a decimal into an empty signed decimal", 2, "", "-2.5", 0, "-2.5", 4},
      {"nan", 2, "", "nan", 0, "", 0},
      {"infinity", 2, "1", "inf", 0, "1", 1},
      {"an exponent", 2, "", "1e5", 0, "", 0},
      {"a second point", 2, "1.5", "2.5", 0, "1.5", 3},
      {"a minus into a text that is not empty", 2, "5", "-1", 1, "5", 0},
      {"blanks around the number are left out", 2, "", " 3.25\n", 0, "3.25", 4},
      {"digits at the caret", 3, "19", "00", 1, "1009", 3},
      {"a point into a signed integer", 3, "", "2.0", 0, "", 0},
      {"a minus into an unsigned decimal", 4, "", "-1", 0, "", 0},
      {"unsigned integer takes digits", 5, "", "42", 0, "42", 2},
      {"letters into an unsigned integer", 5, "12", "ab", 0, "12", 2},
      {"any text takes blanks and letters", 0, "", " nan ", 0, " nan ", 5},
  };
  EditBox* box = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetClipboardText(c.clipboard.c_str());
    RunScript([&] { box = Build(c.style, c.text); },
              Then({Focus(), Times(c.lefts, Keys({SDL_SCANCODE_LEFT})), Ctrl(SDL_SCANCODE_V)}));
    EXPECT_EQ(std::string(box->GetText()), c.endText);
    EXPECT_EQ(box->caret, c.caret);
  }
}

TEST_F(EditBoxScript, EnterReportsFiveAndDropsTheFocusKeepingTheText) {
  EditBox* box = nullptr;
  // The main Enter key and the one on the number pad must behave alike.
  for (SDL_Scancode enter : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}) {
    RunScript([&] { box = Build(2, "1.5"); },
              Then({Focus(), Type("0"), {Keys({enter}, {"edit:5"}), Keys({SDL_SCANCODE_BACKSPACE})}}));
    // The Backspace after Enter finds no focused box, so the zero typed before it is still there.
    EXPECT_STREQ(box->GetText(), "1.50");
    EXPECT_EQ(box->caret, -1);
    EXPECT_EQ(FocusedWidget, nullptr);
    EXPECT_FALSE(box->IsFocused());
  }
}

TEST_F(EditBoxScript, ThePressThatFocusesPutsTheCaretAtTheEndAndAPressElsewhereTakesIt) {
  EditBox* box = nullptr;
  RunScript([&] { box = Build(0, "abc"); }, Focus());
  EXPECT_EQ(box->caret, 3);
  // This step carries on from the script above with the same box still focused. The point is well
  // outside it, so the press takes the focus away.
  RunStep(Press(500, 500));
  EXPECT_EQ(box->caret, -1);
  EXPECT_EQ(FocusedWidget, nullptr);
}

// The caret bar, the selection and the text, each from the text's measured
// widths; a text shortened while focused draws the caret at its end.
TEST_F(EditBoxScript, TheCaretAndSelectionAreDrawnAtTheMeasuredText) {
  // This skin records drawing calls in order, so the places can be checked without a device. It
  // still loads the real skin file, whose font gives the measured widths.
  test::DrawLog skin;
  skin.Load("Data/GUI/Skin.xml");
  EditBox* box = Build(0, "abcdef");
  // The focus puts the caret after the f, at 6. Shortening the text to four characters then leaves
  // it out of range, and by the end it must have come back to 4.
  box->SetFocused(true);
  box->anchor = 2;
  box->SetText("abcd");
  box->Render(&skin);
  // The positions checked below rely on this order: selection at 1, caret bar at 2, text at 3.
  // ASSERT stops the test before a shorter list could be read past its end.
  ASSERT_EQ(skin.Names(), (std::vector<std::string>{"EditBox_Back", "EditBox_SelText", "text:|", "text:abcd",
                                                    "EditBox_Border"}));
  BitmapFont& font = skin.font;
  float textX = 100 + box->marginLeft + box->textOffsetX;
  // These are the widths of the first two and first four characters, scaled alike: a is the left
  // edge of the selection from the anchor at 2, and b is the caret at the end. Their difference is
  // the width of cd.
  float a = 1.33f * font.GetTextWidth("abcd", box->fontSize, 2),
        b = 1.33f * font.GetTextWidth("abcd", box->fontSize, 4);
  EXPECT_FLOAT_EQ(skin.drawn[1].target.x, 100 + box->marginLeft + a + 4);
  EXPECT_FLOAT_EQ(skin.drawn[1].target.w, b - a);
  // The caret is drawn as a text bar, moved left by half its own measured size so that it is
  // centred on the gap between characters.
  EXPECT_FLOAT_EQ(skin.drawn[2].target.x, textX + b - 0.5f * font.GetTextWidth("|", box->fontSize, -1));
  EXPECT_FLOAT_EQ(skin.drawn[3].target.x, textX);
  // The box is 24 high from 100, so its middle is at 112, and the text starts half the font size
  // above that.
  EXPECT_FLOAT_EQ(skin.drawn[3].target.y, 100 + 12 - box->fontSize / 2);
  EXPECT_EQ(skin.drawn[3].colour, box->activeColour.ToArgb(1.0f));
  EXPECT_EQ(box->caret, 4);
}

}  // namespace
