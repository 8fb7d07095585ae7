// The one keyboard and mouse reader of the tools: polled once a frame, then
// asked for keys by DirectInput scan code, mouse movement, wheel, buttons,
// the button presses of the poll with their times, and the character the
// first key event of the poll typed. Without Init every
// query answers that nothing is pressed.
#pragma once

#include <cstdint>

#include "platform/dinput/DInput.h"

class InputDevice {
 public:
  static const int kEventCapacity = 16;
  // IsKeyDown modes.
  static const int kKeyStruck = 1;  // a key-down event in the last poll
  static const int kKeyHeld = 2;    // held now

  InputDevice() = default;

  bool Init(HWND window, bool exclusiveMouse);
  void SetKeyboardAcquired(bool on);
  void SetMouseAcquired(bool on);
  void PollKeyboard();
  void PollMouse();

  bool IsKeyDown(int scanCode, int mode) const;
  bool AnyKeyPressed(int mode) const;
  float GetMouseDeltaX() const;
  float GetMouseDeltaY() const;
  float GetMouseWheel() const;
  bool IsMouseButtonDown(int button) const;
  // The presses of a mouse button (0..3) among the events of the last poll,
  // oldest first: their time stamps (ms, as the layer stamps them) go to
  // `times`, at most `capacity`; the count is returned.
  int GetMouseButtonPresses(int button, uint32_t* times, int capacity) const;
  // The character of the first event of the last poll, -1 when none.
  int GetTypedChar() const;

  void Release();

 private:
  bool Fail(const char* step);
  bool InitKeyboard(HWND window);
  bool InitMouse(HWND window, bool exclusive);
  bool IsStruck(int scanCode) const;

  IDirectInput8A* directInput = nullptr;
  IDirectInputDevice8A* keyboard = nullptr;
  IDirectInputDevice8A* mouse = nullptr;
  BYTE keyState[256] = {};
  DWORD eventCount = kEventCapacity;
  DIDEVICEOBJECTDATA events[kEventCapacity] = {};
  DIMOUSESTATE mouseState = {};
  DWORD mouseEventCount = 0;
  DIDEVICEOBJECTDATA mouseEvents[kEventCapacity] = {};
};

extern InputDevice g_InputDevice;
