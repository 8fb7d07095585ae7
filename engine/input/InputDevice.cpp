/*
 * Reads the keyboard and mouse through DirectInput in two forms: buffered events, which keep
 * presses that begin and end between two polls, and the state at the moment of the poll. Init
 * creates and acquires both devices, the Poll methods refill the event and state arrays, and the
 * const queries answer from those arrays until the next poll. GetKeyChar also asks Windows for
 * CapsLock. A null device pointer marks a device that is not there, and the queries test it first.
 */
#include "engine/input/InputDevice.h"

#include <cstring>

#include "engine/input/KeyCharRow.h"

InputDevice g_InputDevice;

namespace {

// The high bit of the data is set when a key or button goes down and clear when it comes up.
bool IsKeyDownEvent(const DIDEVICEOBJECTDATA& event) { return (event.dwData & 0x80) != 0; }

// One read, and one more after acquiring again when the input was lost.
template <typename Read>
HRESULT ReadWithRetry(IDirectInputDevice8A* device, Read read) {
  HRESULT result = read();
  // Only a lost device is acquired again. Other failures go back to the caller as they are, and a
  // second failure is not retried.
  if (result == DIERR_INPUTLOST) {
    device->Acquire();
    result = read();
  }
  return result;
}

// A DirectInput device has no event buffer until this property is set, and it cannot be set while
// the device is acquired. Both Init steps therefore call it before Acquire.
bool SetEventCapacity(IDirectInputDevice8A* device) {
  DIPROPDWORD property = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE},
                          InputDevice::kEventCapacity};
  return SUCCEEDED(device->SetProperty(DIPROP_BUFFERSIZE, &property.diph));
}

}  // namespace

bool InputDevice::Fail(const char* step) {
  MessageBoxA(nullptr, "DirectInput Error", step, MB_OK);
  return false;
}

// The keyboard comes first and the mouse is not tried when it fails. What was created before a
// failure stays in the members, where Release finds it.
bool InputDevice::Init(HWND window, bool exclusiveMouse) {
  void* created = nullptr;
  // The layer needs no module instance to find its devices.
  if (FAILED(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &created, nullptr))) {
    return Fail("DirectInput Create error");
  }
  directInput = static_cast<IDirectInput8A*>(created);
  return InitKeyboard(window) && InitMouse(window, exclusiveMouse);
}

bool InputDevice::InitKeyboard(HWND window) {
  if (FAILED(directInput->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr)))
    return Fail("CreateDevice error");
  if (FAILED(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
    return Fail("SetCooperativeLevel error");
  }
  if (FAILED(keyboard->SetDataFormat(&c_dfDIKeyboard))) return Fail("SetDataFormat Error");
  if (!SetEventCapacity(keyboard)) return Fail("SetBufferSize Error");
  keyboard->Acquire();
  return true;
}

bool InputDevice::InitMouse(HWND window, bool exclusive) {
  if (FAILED(directInput->CreateDevice(GUID_SysMouse, &mouse, nullptr))) return Fail("CreateDevice error");
  DWORD level = exclusive ? DISCL_EXCLUSIVE | DISCL_FOREGROUND : DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;
  if (FAILED(mouse->SetCooperativeLevel(window, level))) return Fail("SetCooperativeLevel error");
  if (FAILED(mouse->SetDataFormat(&c_dfDIMouse))) return Fail("SetDataFormat Error");
  // The buttons' events tell clicks apart that come quicker than the polls.
  if (!SetEventCapacity(mouse)) return Fail("SetBufferSize Error");
  mouse->Acquire();
  return true;
}

// Lets go of the keyboard or takes it back without destroying the device; does nothing before
// Init.
void InputDevice::SetKeyboardAcquired(bool on) {
  if (!keyboard) return;
  if (on) {
    keyboard->Acquire();
  } else {
    keyboard->Unacquire();
  }
}

void InputDevice::SetMouseAcquired(bool on) {
  if (!mouse) return;
  if (on) {
    mouse->Acquire();
  } else {
    mouse->Unacquire();
  }
}

// A read that fails reports nothing pressed rather than the last poll again.
void InputDevice::PollKeyboard() {
  if (!keyboard) return;
  HRESULT result = ReadWithRetry(keyboard, [this] {
    // GetDeviceData takes the array's capacity in this variable and returns the number of events
    // in it, so it must be set again for each attempt. Set once outside, a retry would start from
    // whatever the failed call left there.
    eventCount = kEventCapacity;
    return keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &eventCount, 0);
  });
  if (FAILED(result)) eventCount = 0;
  result = ReadWithRetry(keyboard, [this] { return keyboard->GetDeviceState(sizeof keyState, keyState); });
  if (FAILED(result)) memset(keyState, 0, sizeof keyState);
}

// Works as PollKeyboard does. On a failed state read the movement is cleared too, so the last
// delta is not applied a second time.
void InputDevice::PollMouse() {
  if (!mouse) return;
  HRESULT result = ReadWithRetry(mouse, [this] {
    mouseEventCount = kEventCapacity;
    return mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), mouseEvents, &mouseEventCount, 0);
  });
  if (FAILED(result)) mouseEventCount = 0;
  result = ReadWithRetry(mouse, [this] { return mouse->GetDeviceState(sizeof mouseState, &mouseState); });
  if (FAILED(result)) mouseState = DIMOUSESTATE{};
}

bool InputDevice::IsStruck(int scanCode) const {
  // The second bound keeps the loop inside the array whatever count the device reported.
  for (DWORD i = 0; i < eventCount && i < kEventCapacity; ++i) {
    if (events[i].dwOfs == static_cast<uint32_t>(scanCode) && IsKeyDownEvent(events[i])) return true;
  }
  return false;
}

// The two modes can differ for one key: a tap that ends before the poll is struck but not held,
// and a key held over several polls is held without a new press.
bool InputDevice::IsKeyDown(int scanCode, int mode) const {
  if (!keyboard || scanCode < 0 || scanCode > 255) return false;
  if (mode == kKeyStruck) return IsStruck(scanCode);
  if (mode == kKeyHeld) return (keyState[scanCode] & 0x80) != 0;
  return false;
}

// Answers only for kKeyStruck; with other modes the result is false.
bool InputDevice::AnyKeyPressed(int mode) const {
  if (!keyboard || mode != kKeyStruck) return false;
  for (DWORD i = 0; i < eventCount && i < kEventCapacity; ++i) {
    if (events[i].dwOfs != 0 && IsKeyDownEvent(events[i])) return true;
  }
  return false;
}

float InputDevice::GetMouseDeltaX() const { return mouse ? static_cast<float>(mouseState.lX) : 0.0f; }
float InputDevice::GetMouseDeltaY() const { return mouse ? static_cast<float>(mouseState.lY) : 0.0f; }
float InputDevice::GetMouseWheel() const { return mouse ? static_cast<float>(mouseState.lZ) : 0.0f; }

bool InputDevice::IsMouseButtonDown(int button) const {
  if (!mouse || button < 0 || button > 3) return false;
  return mouseState.rgbButtons[button] != 0;
}

// A double click between two polls gives two entries here, while IsMouseButtonDown shows just the
// final state. Button 1 matches events at DIMOFS_BUTTON0 + 1.
int InputDevice::GetMouseButtonPresses(int button, uint32_t* times, int capacity) const {
  if (!mouse || button < 0 || button > 3) return 0;
  int count = 0;
  for (DWORD i = 0; i < mouseEventCount && i < kEventCapacity && count < capacity; ++i) {
    const DIDEVICEOBJECTDATA& event = mouseEvents[i];
    if (event.dwOfs == DIMOFS_BUTTON0 + static_cast<DWORD>(button) && IsKeyDownEvent(event))
      times[count++] = event.dwTimeStamp;
  }
  return count;
}

// A key struck twice between polls appears twice. Presses beyond the capacity are left out, so the
// earliest are kept.
int InputDevice::GetKeyPresses(int* scanCodes, int capacity) const {
  if (!keyboard) return 0;
  int count = 0;
  for (DWORD i = 0; i < eventCount && i < kEventCapacity && count < capacity; ++i) {
    if (IsKeyDownEvent(events[i])) scanCodes[count++] = static_cast<int>(events[i].dwOfs);
  }
  return count;
}

int InputDevice::GetKeyChar(int scanCode) const {
  if (!keyboard) return -1;
  bool shift = (keyState[DIK_LSHIFT] & 0x80) || (keyState[DIK_RSHIFT] & 0x80);
  for (int row = 0; row < 63; ++row) {
    const KeyCharRow& entry = kKeyCharRows[row];
    if (entry.scanCode != scanCode) continue;
    bool letter = row >= kFirstLetterRow && row <= kLastLetterRow;
    // CapsLock reverses Shift for letters only: with both on, Q gives 'q', while the 1 key with
    // CapsLock alone still gives '1'.
    bool shifted = letter && GetKeyState(VK_CAPITAL) != 0 ? !shift : shift;
    return shifted ? entry.shifted : entry.plain;
  }
  return -1;
}

// The devices are released before the DirectInput object that created them. Clearing the pointers
// makes a second call do nothing and turns the queries back to their empty answers.
void InputDevice::Release() {
  if (keyboard) {
    keyboard->Unacquire();
    keyboard->Release();
  }
  if (mouse) {
    mouse->Unacquire();
    mouse->Release();
  }
  if (directInput) directInput->Release();
  keyboard = nullptr;
  mouse = nullptr;
  mouseEventCount = 0;
  directInput = nullptr;
}
