/*
 * Turns SDL key events into the 256-byte key table and buffered records. Keys without a DIK_ code
 * are dropped.
 */
#include "platform/dinput/SdlKeyboard.h"

#include <SDL.h>

#include <cstring>

#include "platform/dinput/KeyMap.h"

SdlKeyboard::SdlKeyboard() : SdlInputDevice(c_dfDIKeyboard) {}

void SdlKeyboard::OnEvent(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
  // DirectInput reports a held key once, not its auto-repeat.
  if (event.key.repeat) return;
  int dik = DikFromScancode(event.key.keysym.scancode);
  if (dik == 0) return;
  BYTE state = event.type == SDL_KEYDOWN ? 0x80 : 0x00;
  keys[dik] = state;
  // A release never clears this byte; only ReadState and Reset do. Down then up before a read
  // leaves keys at 0x00 and struck at 0x80, so that read gives 0x80 and the next 0x00.
  struck[dik] |= state;
  Buffer(dik, state, event.key.timestamp);
}

void SdlKeyboard::ReadState(void* data) {
  BYTE* out = static_cast<BYTE*>(data);
  for (int i = 0; i < 256; ++i) out[i] = keys[i] | struck[i];
  memset(struck, 0, sizeof struck);
}

void SdlKeyboard::Reset() {
  memset(keys, 0, sizeof keys);
  memset(struck, 0, sizeof struck);
}
