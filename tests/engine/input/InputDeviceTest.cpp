/*
 * Drives an InputDevice by putting synthetic SDL events on the queue, polling, and comparing what
 * the queries answer with what was pushed. The fixture initialises the device before each test and
 * releases it afterwards. An event counts from the next poll on, so the order of pushes and polls
 * is what each test is about. Presses and mouse movement belong to one poll, while held keys and
 * buttons carry over until their release arrives or input is lost. The last two tests use a device
 * without a successful Init.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputDevice.h"
#include "tests/support/KeyEvents.h"
#include "tests/support/TestSupport.h"

namespace {

using test::PushKey;

// Names no real window; it just has to be non-null, since the last test shows Init failing when it
// is given null and true.
HWND const kWindow = reinterpret_cast<HWND>(0x1);

void PushFocus(Uint8 change) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = change;
  SDL_PushEvent(&event);
}

void PushMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.xrel = x;
  event.motion.yrel = y;
  SDL_PushEvent(&event);
}

class InputDeviceTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, but TearDown still runs, so Release has to cope with
  // a device whose Init failed.
  void SetUp() override { ASSERT_TRUE(input.Init(kWindow, false)); }
  void TearDown() override { input.Release(); }
  void Poll() {
    input.PollKeyboard();
    input.PollMouse();
  }
  InputDevice input;
};

TEST_F(InputDeviceTest, StruckOncePerPressHeldEveryFrame) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_DELETE);
  Poll();
  EXPECT_TRUE(input.IsKeyDown(DIK_DELETE, InputDevice::kKeyStruck));
  EXPECT_TRUE(input.IsKeyDown(DIK_DELETE, InputDevice::kKeyHeld));
  EXPECT_TRUE(input.AnyKeyPressed(InputDevice::kKeyStruck));
  Poll();
  EXPECT_FALSE(input.IsKeyDown(DIK_DELETE, InputDevice::kKeyStruck));
  EXPECT_TRUE(input.IsKeyDown(DIK_DELETE, InputDevice::kKeyHeld));
  EXPECT_FALSE(input.AnyKeyPressed(InputDevice::kKeyStruck));
  // DELETE is held at this moment, so the false answer comes from the state argument 3 and not
  // from the key.
  EXPECT_FALSE(input.IsKeyDown(DIK_DELETE, 3));
  PushKey(SDL_KEYUP, SDL_SCANCODE_DELETE);
  Poll();
  EXPECT_FALSE(input.IsKeyDown(DIK_DELETE, InputDevice::kKeyHeld));
  EXPECT_FALSE(input.AnyKeyPressed(InputDevice::kKeyHeld));
}

TEST_F(InputDeviceTest, KeyCharacterFollowsShiftAndCapsLock) {
  struct Case {
    SDL_Scancode key;
    bool shift, capsLock;
    int typed;
  };
  // Shift and Caps Lock cancel each other on a letter, so A with both types 'a'. Caps Lock alone
  // leaves the digit row as it is, and Shift does not change the keypad 7. A key that types
  // nothing, such as Return, gives -1.
  const Case cases[] = {
      {SDL_SCANCODE_1, true, false, '!'},      {SDL_SCANCODE_A, true, false, 'A'},
      {SDL_SCANCODE_A, false, true, 'A'},      {SDL_SCANCODE_1, false, true, '1'},
      {SDL_SCANCODE_A, true, true, 'a'},       {SDL_SCANCODE_2, true, false, '"'},
      {SDL_SCANCODE_KP_7, true, false, '7'},   {SDL_SCANCODE_SPACE, false, false, ' '},
      {SDL_SCANCODE_SLASH, true, false, '?'},  {SDL_SCANCODE_GRAVE, true, true, '~'},
      {SDL_SCANCODE_RETURN, false, false, -1},
  };
  for (const Case& c : cases) {
    // Caps Lock reaches the device as a modifier flag on the key events, whereas Shift is pressed
    // as a key of its own.
    Uint16 mod = c.capsLock ? KMOD_CAPS : KMOD_NONE;
    if (c.shift) PushKey(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, mod);
    // This poll takes in the Shift press by itself. Without it Shift would be the first press of
    // the next poll and would fill the single place given to GetKeyPresses.
    Poll();
    PushKey(SDL_KEYDOWN, c.key, mod);
    Poll();
    int key = 0;
    ASSERT_EQ(input.GetKeyPresses(&key, 1), 1);
    // The character is asked for before the releases below, while Shift still counts as down.
    EXPECT_EQ(input.GetKeyChar(key), c.typed) << c.key << " " << c.shift << " " << c.capsLock;
    PushKey(SDL_KEYUP, c.key, mod);
    // Sent even when the case pressed no Shift; a release adds no press, as the count of 0 after
    // the poll confirms.
    PushKey(SDL_KEYUP, SDL_SCANCODE_RSHIFT, mod);
    Poll();
    EXPECT_EQ(input.GetKeyPresses(&key, 1), 0);
  }
  EXPECT_EQ(input.GetKeyChar(DIK_F1), -1);
  EXPECT_EQ(input.GetKeyChar(-1), -1);
}

// Keys typed quicker than the polls: every key-down of the poll, in the
// order struck, whatever releases come between them.
TEST_F(InputDeviceTest, EveryKeyDownOfAPollComesInOrder) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
  Poll();
  // W was struck in the previous poll, so this release must add nothing to the list.
  PushKey(SDL_KEYUP, SDL_SCANCODE_W);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_X);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
  PushKey(SDL_KEYUP, SDL_SCANCODE_X);
  PushKey(SDL_KEYUP, SDL_SCANCODE_BACKSPACE);
  // The second Backspace lands in the same poll as the first, so DIK_BACK is expected twice: the
  // list records strikes, not the set of keys that are down.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Y);
  Poll();
  int keys[InputDevice::kEventCapacity] = {};
  const int count = input.GetKeyPresses(keys, InputDevice::kEventCapacity);
  EXPECT_EQ(std::vector<int>(keys, keys + count), (std::vector<int>{DIK_X, DIK_BACK, DIK_BACK, DIK_Y}));
  // Reading does not use up the presses: the second call starts again from the oldest, so keys[0]
  // is X once more.
  EXPECT_EQ(input.GetKeyPresses(keys, 2), 2) << "at most the room given";
  EXPECT_EQ(input.GetKeyChar(keys[0]), 'x');
}

TEST_F(InputDeviceTest, MouseMovementWheelAndButtonsOfTheLastPoll) {
  // Movements within one poll add up: 4 + 1 = 5 across and -2 + 1 = -1 down.
  PushMotion(4, -2);
  PushMotion(1, 1);
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  // One wheel notch is reported as 120 units, so -1 here is read back as -120.
  event.wheel.y = -1;
  SDL_PushEvent(&event);
  event = SDL_Event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&event);
  Poll();
  EXPECT_EQ(input.GetMouseDeltaX(), 5.0f);
  EXPECT_EQ(input.GetMouseDeltaY(), -1.0f);
  EXPECT_EQ(input.GetMouseWheel(), -120.0f);
  EXPECT_TRUE(input.IsMouseButtonDown(0));
  EXPECT_FALSE(input.IsMouseButtonDown(1));
  EXPECT_FALSE(input.IsMouseButtonDown(4));
  // With no new events the movement falls back to 0, but the left button stays down because no
  // release was pushed.
  Poll();
  EXPECT_EQ(input.GetMouseDeltaX(), 0.0f);
  EXPECT_TRUE(input.IsMouseButtonDown(0));
}

// Clicks quicker than the polls: every press of the poll is there, oldest
// first, at the time it arrived; a held button makes no new press.
TEST_F(InputDeviceTest, ThePressesOfAPollComeWithTheTimesTheyArrived) {
  uint64_t now = 5000;
  // The lambda reads now by reference, so assigning to now moves the clock between pushes.
  SetClockSource([&now] { return now; }, 500);
  struct Push {
    uint64_t at;
    Uint8 button;
    bool down;
  };
  struct Case {
    const char* what;
    std::vector<Push> pushes;
    std::vector<uint32_t> leftPresses;
    int rightPresses;
  };
  // The cases run in order on one device and inherit its buttons. The right button pressed in the
  // third case is still down in the fourth, which therefore expects 0 right presses.
  const Case cases[] = {
      {"two clicks between two polls",
       {{5010, SDL_BUTTON_LEFT, true},
        {5030, SDL_BUTTON_LEFT, false},
        {5120, SDL_BUTTON_LEFT, true},
        {5150, SDL_BUTTON_LEFT, false}},
       {5010, 5120},
       0},
      {"the left button held: no press", {}, {}, 0},
      {"a release and a right press",
       {{5300, SDL_BUTTON_LEFT, false}, {5310, SDL_BUTTON_RIGHT, true}},
       {},
       1},
      {"a left press while the right is held", {{5400, SDL_BUTTON_LEFT, true}}, {5400}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Push& push : c.pushes) {
      now = push.at;
      SDL_Event event{};
      event.type = push.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      event.button.button = push.button;
      SDL_PushEvent(&event);
    }
    // Polling 200 after the last push separates arrival time from poll time: in the first case the
    // poll comes at 5350, but the presses must read 5010 and 5120.
    now += 200;
    Poll();
    uint32_t times[InputDevice::kEventCapacity] = {};
    const int count = input.GetMouseButtonPresses(0, times, InputDevice::kEventCapacity);
    ASSERT_EQ(count, static_cast<int>(c.leftPresses.size()));
    for (int i = 0; i < count; ++i) EXPECT_PRED2(test::KeptAsPushedAt, times[i], c.leftPresses[i]) << i;
    EXPECT_EQ(input.GetMouseButtonPresses(1, times, InputDevice::kEventCapacity), c.rightPresses);
    EXPECT_EQ(input.GetMouseButtonPresses(4, times, InputDevice::kEventCapacity), 0);
  }
  EXPECT_EQ(input.GetMouseButtonPresses(0, nullptr, 0), 0) << "no room, no press";
  // The clock lambda refers to the local now, so it must not stay installed once this test has
  // ended.
  SetClockSource(nullptr, 0);
}

// While the window is in the background the devices cannot be acquired
// again: the polls then read nothing, not the last frame's input.
TEST_F(InputDeviceTest, FailedPollReadsAsNoInputUntilTheFocusReturns) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
  PushMotion(7, 0);
  Poll();
  ASSERT_TRUE(input.IsKeyDown(DIK_W, InputDevice::kKeyHeld));
  // No release of W is pushed, so W can read as up only because the poll failed.
  PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
  Poll();
  EXPECT_FALSE(input.IsKeyDown(DIK_W, InputDevice::kKeyHeld));
  EXPECT_FALSE(input.IsKeyDown(DIK_W, InputDevice::kKeyStruck));
  int key = 0;
  EXPECT_EQ(input.GetKeyPresses(&key, 1), 0);
  EXPECT_EQ(input.GetMouseDeltaX(), 0.0f);
  PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
  // This poll lets the device take note of the returned focus before E is struck.
  Poll();
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_E);
  Poll();
  EXPECT_TRUE(input.IsKeyDown(DIK_E, InputDevice::kKeyStruck));
}

TEST_F(InputDeviceTest, UnacquiredKeyboardReadsNothing) {
  input.SetKeyboardAcquired(false);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q);
  input.PollKeyboard();
  // Acquiring again without another poll must not bring Q to light, since the answers come from
  // the last poll.
  input.SetKeyboardAcquired(true);
  EXPECT_FALSE(input.IsKeyDown(DIK_Q, InputDevice::kKeyStruck));
}

TEST(InputDeviceWithoutInit, AnswersNothing) {
  InputDevice input;
  input.PollKeyboard();
  input.PollMouse();
  EXPECT_FALSE(input.IsKeyDown(DIK_A, InputDevice::kKeyHeld));
  EXPECT_FALSE(input.AnyKeyPressed(InputDevice::kKeyStruck));
  int key = 0;
  EXPECT_EQ(input.GetKeyPresses(&key, 1), 0);
  // A has a character once the device is initialised; before that even this lookup gives -1.
  EXPECT_EQ(input.GetKeyChar(DIK_A), -1);
  EXPECT_EQ(input.GetMouseDeltaX(), 0.0f);
  EXPECT_EQ(input.GetMouseDeltaY(), 0.0f);
  EXPECT_EQ(input.GetMouseWheel(), 0.0f);
  EXPECT_FALSE(input.IsMouseButtonDown(0));
  uint32_t times[1];
  EXPECT_EQ(input.GetMouseButtonPresses(0, times, 1), 0);
  input.Release();
}

TEST(InputDeviceWithoutInit, FailingStepShowsItsBox) {
  // The log has to exist before Init runs so that the error box ends up in it.
  test::MessageBoxLog boxes;
  InputDevice input;
  EXPECT_FALSE(input.Init(nullptr, true));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "DirectInput Error");
  // The caption names the step that failed, while the text is the general heading.
  EXPECT_EQ(boxes.Boxes()[0].caption, "SetCooperativeLevel error");
  EXPECT_EQ(boxes.Boxes()[0].type, MB_OK);
  input.Release();
}

}  // namespace
