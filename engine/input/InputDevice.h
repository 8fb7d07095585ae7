// The one keyboard and mouse reader of the tools: polled once a frame, then
// asked for keys by DirectInput scan code, mouse movement, wheel, buttons,
// the button presses of the poll with their times, the key presses of the
// poll in order, and the character a key types. Without Init every query
// answers that nothing is pressed.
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
  // The key-downs among the events of the last poll, oldest first: their
  // scan codes go to `scanCodes`, at most `capacity`; the count is returned.
  int GetKeyPresses(int* scanCodes, int capacity) const;
  // The character the key types with Shift and CapsLock as they are at the
  // last poll, -1 when it types none.
  int GetKeyChar(int scanCode) const;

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
