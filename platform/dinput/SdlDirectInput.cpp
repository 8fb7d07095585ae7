/*
 * Makes the DirectInput object and, through it, the keyboard or mouse device whose GUID matches
 * byte for byte. While it lives, the object holds SDL's events subsystem and a CapsLock watch,
 * taken in that order and given back in reverse. It keeps no record of its devices, so the caller
 * releases each one separately.
 */
#include "platform/dinput/SdlDirectInput.h"

#include <SDL.h>

#include <cstring>

#include "platform/dinput/KeyboardToggles.h"
#include "platform/dinput/SdlKeyboard.h"
#include "platform/dinput/SdlMouse.h"

namespace {
bool SameGuid(const GUID& a, const GUID& b) { return memcmp(&a, &b, sizeof(GUID)) == 0; }
}  // namespace

const GUID IID_IDirectInput8A = {0x7A5D1C01, 0x0800, 0x4E11, {0x8A, 0x01, 'T', 'e', 's', 's', 'D', 'I'}};
const GUID GUID_SysKeyboard = {0x7A5D1C02, 0x0800, 0x4E11, {0x8A, 0x01, 'T', 'e', 's', 's', 'K', 'B'}};
const GUID GUID_SysMouse = {0x7A5D1C03, 0x0800, 0x4E11, {0x8A, 0x01, 'T', 'e', 's', 's', 'M', 'S'}};
const GUID DIPROP_BUFFERSIZE = {0x7A5D1C04, 0x0800, 0x4E11, {0x8A, 0x01, 'T', 'e', 's', 's', 'B', 'S'}};
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 256};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), sizeof(DIMOUSESTATE)};

SdlDirectInput::SdlDirectInput() {
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  WatchKeyboardToggles(true);
}

SdlDirectInput::~SdlDirectInput() {
  WatchKeyboardToggles(false);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

HRESULT SdlDirectInput::CreateDevice(REFGUID device, IDirectInputDevice8A** result, void* outer) {
  // Aggregation is not supported, so a non-null outer object is refused.
  if (!result || outer) return DIERR_INVALIDPARAM;
  *result = nullptr;
  if (SameGuid(device, GUID_SysKeyboard)) {
    *result = new SdlKeyboard;
  } else if (SameGuid(device, GUID_SysMouse)) {
    *result = new SdlMouse;
  } else {
    return DIERR_DEVICENOTREG;
  }
  return DI_OK;
}

// There is no reference count: the first Release destroys the object, and the pointer must not be
// used afterwards.
unsigned long SdlDirectInput::Release() {
  delete this;
  return 0;
}

HRESULT DirectInput8Create(HMODULE instance, DWORD version, REFIID interfaceId, void** result, void* outer) {
  if (!result) return DIERR_INVALIDPARAM;
  *result = nullptr;
  // The result is already null here, so a refused request leaves no stale pointer behind.
  if (version != DIRECTINPUT_VERSION || !SameGuid(interfaceId, IID_IDirectInput8A) || outer) {
    return DIERR_INVALIDPARAM;
  }
  *result = static_cast<IDirectInput8A*>(new SdlDirectInput);
  return DI_OK;
}
