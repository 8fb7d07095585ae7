// The root's input step driven by SDL events pushed into the real input
// device, polled as the tools poll it each frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputDevice.h"
#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"
#include "tests/gui/ProbeWidget.h"

namespace {

using test::AddProbe;
using test::ProbeLog;
using test::ProbeWidget;

// A handle that belongs to no window; the events come from SDL's queue, so none has to be opened.
HWND const kWindow = reinterpret_cast<HWND>(0x1);

// kClick is a left press and release within one step, kTwoClicks and
// kThreeClicks as many such clicks in one step; kUpAndDown lets a held left
// button go and presses it again within one step.
enum Change {
  kNone,
  kLeftDown,
  kLeftUp,
  kRightDown,
  kRightUp,
  kBothDown,
  kClick,
  kTwoClicks,
  kThreeClicks,
  kUpAndDown
};

// The event is zeroed and carries no position; the root gets the pointer separately, through
// UpdateInput.
void PushButton(Uint32 type, Uint8 button) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  SDL_PushEvent(&event);
}

// Negative values turn the wheel the other way; each notch reaches a widget as 120 units.
void PushWheel(int notches) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = notches;
  SDL_PushEvent(&event);
}

void PushKey(SDL_Scancode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = key;
  SDL_PushEvent(&event);
}

// The order of these tests is the order in which the events arrive. For kUpAndDown the release
// must come before the press, and for kBothDown the left button goes first.
void Push(Change change) {
  if (change == kLeftDown || change == kBothDown) PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  if (change == kRightDown || change == kBothDown) PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  if (change == kLeftUp || change == kUpAndDown) PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  if (change == kUpAndDown) PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  if (change == kRightUp) PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
  const int clicks = change == kClick ? 1 : change == kTwoClicks ? 2 : change == kThreeClicks ? 3 : 0;
  for (int i = 0; i < clicks; ++i) {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  }
}

class GuiRootInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_InputDevice.Init(kWindow, false));
    // The clock reads the fixture's own counter, so tests decide how much time passes, and 500 is
    // the double-click time in milliseconds: clicks 333 apart pair up, clicks 600 apart don't.
    SetClockSource([this] { return now; }, 500);
    root.Init("no skin here.xml");
    // The probe covers (100, 100) to (300, 200), so the default pointer at (150, 150) is over it.
    probe = AddProbe(&root, "probe", 100, 100, 200, 100);
    probe->SetListener(&g_GuiListener);
    ProbeLog().clear();
  }
  void TearDown() override {
    // The clock function holds a pointer to this fixture and must be taken away before the fixture
    // is destroyed.
    SetClockSource(nullptr, 0);
    g_InputDevice.Release();
    g_GuiListener.target = nullptr;
  }

  // One frame `milliseconds` after the last: its events arrive, then the
  // polls and the GUI's two input steps.
  void Step(Change change, uint64_t milliseconds = 50) {
    // Time moves on before the events are pushed and polled, so they belong to the new moment. The
    // polls must precede the root's two steps, which work on what the input device has gathered.
    now += milliseconds;
    Push(change);
    g_InputDevice.PollKeyboard();
    g_InputDevice.PollMouse();
    root.UpdateInput(pointer, true);
    root.UpdateKeyboard();
  }

  uint64_t now = 100000;
  // (150, 150) in both metrics modes.
  PointerRecord pointer{150.0f / 1024.0f, 150.0f / 768.0f, 150.0f, 150.0f};
  GuiRoot root;
  ProbeWidget* probe = nullptr;
};

TEST_F(GuiRootInput, ButtonScriptsGiveTheirHandlerCalls) {
  struct StepScript {
    Change change;
    uint64_t milliseconds;
  };
  struct Case {
    const char* script;
    std::vector<StepScript> steps;
    // One mouse state per step: 0 is idle; 1, 2 and 3 are left pressed, held and released; 4, 5
    // and 6 the same for the right button; 7 is a double and 8 a triple click. A release straight
    // after the press step gives 0, not 3, yet the widget still gets its up call.
    std::vector<int> states;
    // The calls of the whole script in order, not split by step, since one step can make several.
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"down in one step only: idle again, and the widget gets its release",
       {{kLeftDown, 50}, {kLeftUp, 50}, {kNone, 50}},
       {1, 0, 0},
       {"probe:down", "probe:up"}},
      {"right down in one step only",
       {{kRightDown, 50}, {kRightUp, 50}, {kNone, 50}},
       {4, 0, 0},
       {"probe:rdown", "probe:rup"}},
      {"press, hold, release",
       {{kLeftDown, 50}, {kNone, 50}, {kNone, 50}, {kLeftUp, 50}, {kNone, 50}},
       {1, 2, 2, 3, 0},
       {"probe:down", "probe:up"}},
      {"four quick clicks: press, double, triple, new press",
       {{kLeftDown, 50},
        {kLeftUp, 50},
        {kLeftDown, 50},
        {kLeftUp, 50},
        {kLeftDown, 50},
        {kLeftUp, 50},
        {kLeftDown, 50}},
       {1, 0, 7, 0, 8, 0, 1},
       {"probe:down", "probe:up", "probe:double", "probe:triple", "probe:down"}},
      {"clicks further apart than the double-click time are two presses",
       {{kLeftDown, 50}, {kLeftUp, 50}, {kLeftDown, 600}},
       {1, 0, 1},
       {"probe:down", "probe:up", "probe:down"}},
      {"held after a double click, the button comes back as a new press",
       {{kLeftDown, 50}, {kLeftUp, 50}, {kLeftDown, 50}, {kNone, 600}, {kNone, 50}, {kNone, 50}},
       {1, 0, 7, 0, 1, 2},
       {"probe:down", "probe:up", "probe:double", "probe:down"}},
      {"right press, hold, release",
       {{kRightDown, 50}, {kNone, 50}, {kRightUp, 50}, {kNone, 50}},
       {4, 5, 6, 0},
       {"probe:rdown", "probe:rup"}},
      {"both at once: the left wins", {{kBothDown, 50}, {kNone, 50}}, {1, 2}, {"probe:down"}},
      {"at three frames a second, a click in each of two frames is a double click",
       {{kClick, 333}, {kClick, 333}, {kNone, 333}},
       {1, 7, 0},
       {"probe:down", "probe:up", "probe:double"}},
      {"a press in the frame after a held one: released, then counted as the second click",
       {{kLeftDown, 200}, {kNone, 200}, {kUpAndDown, 200}, {kNone, 200}, {kLeftUp, 200}},
       {1, 2, 7, 0, 0},
       {"probe:down", "probe:up", "probe:double"}},
      {"two clicks within one slow frame: press, release, double click",
       {{kTwoClicks, 400}, {kNone, 400}},
       {7, 0},
       {"probe:down", "probe:up", "probe:double"}},
      {"three clicks within one frame: press, double, triple",
       {{kThreeClicks, 400}, {kNone, 400}},
       {8, 0},
       {"probe:down", "probe:up", "probe:double", "probe:triple"}},
      {"clicks in frames further apart than the double-click time are two presses",
       {{kClick, 600}, {kClick, 600}, {kNone, 600}},
       {1, 1, 0},
       {"probe:down", "probe:up", "probe:down", "probe:up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Ten seconds between scripts keep the first press of one from counting as a second click
    // after the last.
    now += 10000;
    ProbeLog().clear();
    std::vector<int> states;
    for (const StepScript& step : c.steps) {
      Step(step.change, step.milliseconds);
      states.push_back(root.mouseState);
    }
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(ProbeLog(), c.calls);
    // Some scripts end with a button down, so both are released, and a further step lets the state
    // settle to idle.
    Push(kLeftUp);
    Push(kRightUp);
    Step(kNone);
    Step(kNone);
  }
}

TEST_F(GuiRootInput, OnlyTheLastEventOfAStepIsSeenAndOnlyInThatStep) {
  // It covers (110, 110) to (160, 160) on the screen, so the pointer is over both widgets and the
  // inner one must take the press.
  ProbeWidget* inner = AddProbe(probe, "inner", 10, 10, 50, 50);
  inner->SetListener(&g_GuiListener);
  Step(kLeftDown);
  EXPECT_TRUE(root.IsEvent("inner", kEventLeftPress));
  EXPECT_FALSE(root.IsEvent("probe", kEventLeftPress));
  // Ids are compared with regard to case.
  EXPECT_FALSE(root.IsEvent("INNER", kEventLeftPress));
  EXPECT_FALSE(root.IsEvent("inner", kEventLeftRelease));
  Step(kNone);
  EXPECT_FALSE(root.IsEvent("inner", kEventLeftPress));
  EXPECT_EQ(root.lastEventCode, 0);
}

TEST_F(GuiRootInput, TheWheelAndTheKeysReachOnlyTheFocusedWidget) {
  ProbeWidget* other = AddProbe(&root, "other", 400, 100, 50, 50);
  PushWheel(1);
  PushKey(SDL_SCANCODE_A);
  Step(kNone);
  EXPECT_TRUE(ProbeLog().empty());
  other->SetFocused(true);
  PushWheel(-2);
  PushKey(SDL_SCANCODE_B);
  Step(kNone);
  // Two notches back give -2 * 120 = -240. The notch and key of the first step, when nothing had
  // the focus, were dropped and not kept for later, and the probe under the pointer gets nothing.
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"other:wheel -240", "other:keys"}));
}

TEST_F(GuiRootInput, APressTakesTheFocusAwayFirst) {
  ProbeWidget* other = AddProbe(&root, "other", 400, 100, 50, 50);
  other->SetFocused(true);
  // The pointer is over the probe, not over the focused widget, so the press lands elsewhere.
  Step(kLeftDown);
  EXPECT_EQ(FocusedWidget, nullptr);
  EXPECT_FALSE(other->IsFocused());
}

TEST_F(GuiRootInput, InVirtualModeThePointerFractionIsTheGuiPoint) {
  ASSERT_EQ(root.skin.metricsMode, GuiSkin::VirtualMetrics);
  probe->SetPos(500, 370);
  probe->SetSize(30, 30);
  // The fraction 0.5 gives 0.5 * 1024 = 512 and 0.5 * 768 = 384, inside the probe at (500, 370).
  // The pixel pair (10, 10) is outside it, so each half of the test can pass only with the right
  // pair.
  pointer = PointerRecord{0.5f, 0.5f, 10.0f, 10.0f};
  Step(kLeftDown);
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"probe:down"}));
  Step(kLeftUp);
  ProbeLog().clear();
  root.skin.metricsMode = GuiSkin::PixelMetrics;
  probe->SetPos(0, 0);
  // Without this gap the next press would count as a double click.
  now += 10000;
  Step(kLeftDown);
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"probe:down"}));
}

TEST_F(GuiRootInput, InactiveStepsMoveTheButtonsButDispatchNothing) {
  // Leaves an event recorded in the root, so the check for 0 below shows that an inactive step
  // clears it too.
  probe->Send(kEventEnter);
  Push(kLeftDown);
  g_InputDevice.PollMouse();
  // The step is written out because Step passes true for the active flag.
  root.UpdateInput(pointer, false);
  EXPECT_EQ(root.mouseState, GuiRoot::kLeftPressed);
  EXPECT_EQ(root.lastEventCode, 0);
  EXPECT_TRUE(ProbeLog().empty());
}

// The widgets that held the focus and the capture are gone before the next
// step polls keys, wheel and mouse.
TEST_F(GuiRootInput, AFocusedAndCapturingSubtreeCanBeDeleted) {
  ProbeWidget* inner = AddProbe(probe, "inner", 10, 10, 50, 50);
  inner->SetFocused(true);
  inner->SetCapture(inner);
  // From here on probe and inner point to deleted widgets and must not be used.
  root.DeleteAll();
  PushWheel(1);
  PushKey(SDL_SCANCODE_A);
  Step(kLeftDown);
  Step(kLeftUp);
  EXPECT_TRUE(ProbeLog().empty());
  EXPECT_EQ(root.GetChildCount(), 0);
}

}  // namespace
