/*
 * Drives the DirectInput keyboard and mouse devices with hand-made SDL events and checks what the
 * next read gives back. No test pumps the queue itself, so a pushed event must have been taken in
 * by the time a device call or GetKeyState answers. The fixture makes the input object and each
 * test builds only the device it needs. Setting up goes from cooperative level to data format,
 * with a buffer size for the keyboard, and then Acquire, without which reads are refused.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/dinput/DInput.h"
#include "platform/dinput/KeyMap.h"
#include "tests/support/KeyEvents.h"

namespace {

// A non-null handle with no window behind it: it serves only as a value to pass to
// SetCooperativeLevel, and reading through it would crash.
HWND const kWindow = reinterpret_cast<HWND>(0x1);

// The event starts zeroed, so the keycode and window id stay 0 and a device has to work from the
// scancode. SDL_PushEvent copies the event into its queue, so the local may go out of scope at
// once.
void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&event);
}

// The window id stays 0: the focus change names no particular window.
void PushFocus(Uint8 change) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = change;
  SDL_PushEvent(&event);
}

// Each test gets a fresh fixture, so a device it did not ask for is still null when the teardown
// runs.
class DInputTest : public ::testing::Test {
 protected:
  // The interface comes back through a void pointer, so the cast must name the same interface as
  // the IID passed in.
  void SetUp() override {
    void* object = nullptr;
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, nullptr), DI_OK);
    input = static_cast<IDirectInput8A*>(object);
  }
  // Devices go first, then the input object that created them.
  void TearDown() override {
    if (keyboard) keyboard->Release();
    if (mouse) mouse->Release();
    input->Release();
  }
  // `events` is the buffer's capacity counted in events, not bytes: 2 keeps two key changes. The
  // flags decide what a loss of focus does to the device.
  void MakeKeyboard(DWORD flags, DWORD events) {
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    ASSERT_EQ(keyboard->SetCooperativeLevel(kWindow, flags), DI_OK);
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    // The header gives the size of the whole structure, then its own; object 0 with DIPH_DEVICE
    // addresses the device as a whole, and the last value is the property itself.
    DIPROPDWORD property{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, events};
    ASSERT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &property.diph), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
  }
  // Sets no buffer size, so state reads work but GetDeviceData answers DIERR_NOTBUFFERED until a
  // test sets one.
  void MakeMouse() {
    ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
    ASSERT_EQ(mouse->SetCooperativeLevel(kWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
  }

  // Each pointer holds one reference, which the teardown gives back.
  IDirectInput8A* input = nullptr;
  IDirectInputDevice8A* keyboard = nullptr;
  IDirectInputDevice8A* mouse = nullptr;
};

// Keys of the extended set carry the 0x80 bit: Return is 0x1C and the keypad's Enter 0x9C. The
// function keys are not one run either, with F1 at 0x3B and F12 at 0x58. The last three rows pin
// the range check: unknown, negative and one past the end all give 0.
TEST(KeyMapTest, ScancodesMapToTheirDirectInputCodes) {
  struct Case {
    int scancode, dik;
  };
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01},
      {SDL_SCANCODE_1, 0x02},
      {SDL_SCANCODE_0, 0x0B},
      {SDL_SCANCODE_Q, 0x10},
      {SDL_SCANCODE_A, 0x1E},
      {SDL_SCANCODE_M, 0x32},
      {SDL_SCANCODE_RETURN, 0x1C},
      {SDL_SCANCODE_LSHIFT, 0x2A},
      {SDL_SCANCODE_RSHIFT, 0x36},
      {SDL_SCANCODE_SPACE, 0x39},
      {SDL_SCANCODE_CAPSLOCK, 0x3A},
      {SDL_SCANCODE_F1, 0x3B},
      {SDL_SCANCODE_F12, 0x58},
      {SDL_SCANCODE_KP_7, 0x47},
      {SDL_SCANCODE_KP_0, 0x52},
      {SDL_SCANCODE_KP_ENTER, 0x9C},
      {SDL_SCANCODE_KP_DIVIDE, 0xB5},
      {SDL_SCANCODE_RCTRL, 0x9D},
      {SDL_SCANCODE_RALT, 0xB8},
      {SDL_SCANCODE_UP, 0xC8},
      {SDL_SCANCODE_DELETE, 0xD3},
      {SDL_SCANCODE_GRAVE, 0x29},
      {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
      {SDL_SCANCODE_LGUI, 0xDB},
      {SDL_SCANCODE_UNKNOWN, 0},
      {-1, 0},
      {SDL_NUM_SCANCODES, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DikFromScancode(c.scancode), c.dik) << c.scancode;
}

// SDL numbers the letters in alphabetical order while DirectInput follows the keyboard's rows (A
// is 0x1E, B is 0x30), so no fixed offset turns one into the other and each letter is checked.
TEST(KeyMapTest, EveryLetterHasItsOwnCode) {
  const int letters[26] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I,
                           DIK_J, DIK_K, DIK_L, DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R,
                           DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
  for (int i = 0; i < 26; ++i) EXPECT_EQ(DikFromScancode(SDL_SCANCODE_A + i), letters[i]) << i;
}

// Reads the same keys both ways, as buffered changes and as held state. The four pushes make three
// events: A down, Shift down, A up.
TEST_F(DInputTest, KeyEventsAreBufferedAndHeldKeysRead) {
  MakeKeyboard(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 16);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, 0, 1);  // auto-repeat is not an event
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
  PushKey(SDL_KEYUP, SDL_SCANCODE_A);
  DIDEVICEOBJECTDATA events[16];
  DWORD count = 16;
  // `count` goes in as the room in the array and comes back as the number of events delivered, so
  // it is set again before the later call. Flags of 0 take the events out of the buffer, which is
  // why that call finds none.
  ASSERT_EQ(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0), DI_OK);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(events[0].dwOfs, static_cast<uint32_t>(DIK_A));
  // The 0x80 bit alone tells a press from a release.
  EXPECT_EQ(events[0].dwData & 0x80, 0x80u);
  EXPECT_EQ(events[1].dwOfs, static_cast<uint32_t>(DIK_LSHIFT));
  EXPECT_EQ(events[2].dwOfs, static_cast<uint32_t>(DIK_A));
  EXPECT_EQ(events[2].dwData & 0x80, 0u);
  EXPECT_LT(events[0].dwSequence, events[1].dwSequence);
  // A struck and let go since the last read shows down once, then up.
  BYTE keys[256];
  // Emptying the buffer did not use up the state: A still reads as down here although its release
  // was already delivered above.
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(keys[DIK_A], 0x80);
  EXPECT_EQ(keys[DIK_LSHIFT], 0x80);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(keys[DIK_A], 0);
  EXPECT_EQ(keys[DIK_LSHIFT], 0x80);
  count = 16;
  ASSERT_EQ(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0), DI_OK);
  EXPECT_EQ(count, 0u);
}

// With room for two, the third press pushes out the oldest, Q, leaving W and E. DI_BUFFEROVERFLOW
// is a success code: the events that were kept are still delivered with it.
TEST_F(DInputTest, FullBufferKeepsTheNewestAndSaysSo) {
  MakeKeyboard(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 2);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_E);
  DIDEVICEOBJECTDATA events[4];
  DWORD count = 4;
  EXPECT_EQ(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0), DI_BUFFEROVERFLOW);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(events[0].dwOfs, static_cast<uint32_t>(DIK_W));
  EXPECT_EQ(events[1].dwOfs, static_cast<uint32_t>(DIK_E));
}

// D is pressed and never released, yet reads as up after the device is acquired again: losing
// focus drops both the held keys and the buffered events, so no key sticks.
TEST_F(DInputTest, FocusLossLosesAForegroundDeviceUntilAcquiredAgain) {
  MakeKeyboard(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 16);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
  PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
  BYTE keys[256];
  // The press and the focus loss are both pending at this read, and the loss wins.
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_INPUTLOST);
  // A foreground device cannot be taken back until its window has the focus.
  EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_F);  // while in the background: not seen
  PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(keys[DIK_D], 0);
  EXPECT_EQ(keys[DIK_F], 0);
  DWORD count = 16;
  DIDEVICEOBJECTDATA events[16];
  ASSERT_EQ(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0), DI_OK);
  EXPECT_EQ(count, 0u);
}

// With DISCL_BACKGROUND the loss of focus neither fails the read nor calls for a second Acquire.
TEST_F(DInputTest, BackgroundDeviceKeepsItsInputWithoutFocus) {
  MakeKeyboard(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, 16);
  PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_G);
  BYTE keys[256];
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(keys[DIK_G], 0x80);
  // Undoes the focus loss, which could otherwise make a later test's foreground Acquire fail.
  PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
}

// H goes down while the device is not acquired and is not let go, but acquiring it afterwards does
// not bring the press back.
TEST_F(DInputTest, UnacquiredDeviceReadsNothing) {
  MakeKeyboard(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 16);
  ASSERT_EQ(keyboard->Unacquire(), DI_OK);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_H);
  BYTE keys[256];
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(keys[DIK_H], 0);
}

// Movement is summed between reads: two events of 5 and -3 give 10 and -6, and one wheel notch
// counts 120. Reading resets the movement, while the button stays down because no release was
// pushed.
TEST_F(DInputTest, MouseReportsMovementSinceTheLastReadAndHeldButtons) {
  MakeMouse();
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.xrel = 5;
  event.motion.yrel = -3;
  SDL_PushEvent(&event);
  SDL_PushEvent(&event);
  // The event is a union, so it is cleared before its next use; otherwise the movement would show
  // through in the wheel's fields.
  event = SDL_Event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = 1;
  SDL_PushEvent(&event);
  event = SDL_Event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&event);
  DIMOUSESTATE state;
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, 10);
  EXPECT_EQ(state.lY, -6);
  EXPECT_EQ(state.lZ, 120);
  EXPECT_EQ(state.rgbButtons[0], 0);
  // SDL numbers the right button 3, but here it is index 1, with the middle button after it.
  EXPECT_EQ(state.rgbButtons[1], 0x80);
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, 0);
  EXPECT_EQ(state.lZ, 0);
  EXPECT_EQ(state.rgbButtons[1], 0x80);
}

// A click quicker than a frame: pressed and let go between two reads, the
// button shows down in the next read and up in the one after.
TEST_F(DInputTest, AClickBetweenTwoReadsIsReadOnce) {
  MakeMouse();
  SDL_Event event{};
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&event);
  }
  DIMOUSESTATE state;
  // The third read shows that the button stays up once the click has been reported.
  for (BYTE expected : {0x80, 0x00, 0x00}) {
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.rgbButtons[0], expected);
  }
}

// Buffered, the mouse keeps its button changes (not its movement) with the
// time each arrived on the millisecond clock.
TEST_F(DInputTest, BufferedMouseKeepsItsButtonsWithTheirTimes) {
  MakeMouse();
  // The mouse is already acquired at this point, so the device has to accept a buffer size in that
  // state too.
  DIPROPDWORD property{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 16};
  ASSERT_EQ(mouse->SetProperty(DIPROP_BUFFERSIZE, &property.diph), DI_OK);
  uint64_t now = 70000;
  // The source reads `now` by reference, so setting it before each push moves the clock for that
  // event.
  SetClockSource([&now] { return now; }, 500);
  struct Push {
    uint64_t at;
    Uint32 type;
    Uint8 button;
  };
  const Push pushes[] = {{70010, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT},
                         {70020, SDL_MOUSEMOTION, 0},
                         {70030, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT},
                         {70040, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT},
                         {70050, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1}};
  for (const Push& push : pushes) {
    now = push.at;
    SDL_Event event{};
    event.type = push.type;
    event.button.button = push.button;
    SDL_PushEvent(&event);
  }
  // The source goes before the reads, so the times checked below stem from the pushes. It also
  // must not outlive `now`, which a failed ASSERT further down would end early.
  SetClockSource(nullptr, 0);
  struct Expected {
    DWORD offset, data, time;
  };
  // Five pushes leave four events, as the movement is not kept. SDL's X1 is button 4 and lands on
  // DirectInput's index 3.
  const Expected expected[] = {{DIMOFS_BUTTON0, 0x80, 70010},
                               {DIMOFS_BUTTON0, 0x00, 70030},
                               {DIMOFS_BUTTON1, 0x80, 70040},
                               {DIMOFS_BUTTON3, 0x80, 70050}};
  DIDEVICEOBJECTDATA events[16];
  DWORD count = 16;
  ASSERT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0), DI_OK);
  ASSERT_EQ(count, 4u);
  for (DWORD i = 0; i < count; ++i) {
    EXPECT_EQ(events[i].dwOfs, expected[i].offset) << i;
    EXPECT_EQ(events[i].dwData & 0x80, expected[i].data) << i;
    EXPECT_PRED2(test::KeptAsPushedAt, events[i].dwTimeStamp, expected[i].time) << i;
  }
}

TEST_F(DInputTest, RejectsWhatDoesNotFit) {
  void* object = nullptr;
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8A, &object, nullptr), DIERR_INVALIDPARAM);
  EXPECT_EQ(object, nullptr);
  IDirectInputDevice8A* device = nullptr;
  // An interface id is not a device id, so there is nothing to create.
  EXPECT_EQ(input->CreateDevice(IID_IDirectInput8A, &device, nullptr), DIERR_DEVICENOTREG);
  MakeMouse();
  EXPECT_EQ(mouse->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
  EXPECT_EQ(mouse->SetCooperativeLevel(kWindow, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE), DIERR_INVALIDPARAM);
  BYTE small[4];
  // The mouse format set by MakeMouse needs more than these four bytes.
  EXPECT_EQ(mouse->GetDeviceState(sizeof small, small), DIERR_INVALIDPARAM);
  DWORD count = 1;
  DIDEVICEOBJECTDATA event;
  EXPECT_EQ(mouse->GetDeviceData(sizeof event, &event, &count, 0), DIERR_NOTBUFFERED);
}

// Needs no device. The low bit is the lock, taken from the event's modifiers, and the high bit is
// the key being held.
TEST_F(DInputTest, CapsLockStateFollowsTheKeyboard) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_CAPS);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK, KMOD_NONE);
  // GetKeyState returns a signed short, so 0x8000 widens to a negative int; the mask makes it
  // comparable.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 0xFFFF, 0x8000);
  PushKey(SDL_KEYUP, SDL_SCANCODE_CAPSLOCK, KMOD_NONE);
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
}

}  // namespace
