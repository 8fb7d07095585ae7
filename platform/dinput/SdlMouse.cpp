/*
 * Adds up SDL motion and wheel events between reads and records four buttons, both as current
 * state and as presses not yet read. Button changes also go to the base class's buffer; movement
 * does not.
 */
#include "platform/dinput/SdlMouse.h"

#include <SDL.h>

#include <cstring>

namespace {
const int kWheelNotch = 120;

int ButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    default:
      return -1;
  }
}
}  // namespace

SdlMouse::SdlMouse() : SdlInputDevice(c_dfDIMouse) {}

void SdlMouse::OnEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      state.lX += event.motion.xrel;
      state.lY += event.motion.yrel;
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports the opposite sign, so y = -1 becomes one notch forward, adding 120
      // to lZ.
      int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      state.lZ += notches * kWheelNotch;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int index = ButtonIndex(event.button.button);
      if (index < 0) break;
      state.rgbButtons[index] = event.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0x00;
      pressed[index] |= state.rgbButtons[index];
      // The right button has index 1, so its press is buffered as offset 13 with data 0x80.
      Buffer(DIMOFS_BUTTON0 + index, state.rgbButtons[index], event.button.timestamp);
      break;
    }
    default:
      break;
  }
}

void SdlMouse::ReadState(void* data) {
  DIMOUSESTATE* out = static_cast<DIMOUSESTATE*>(data);
  *out = state;
  for (int i = 0; i < 4; ++i) out->rgbButtons[i] |= pressed[i];
  memset(pressed, 0, sizeof pressed);
  // Only movement restarts from zero; rgbButtons stays, since a held button sends no further
  // event.
  state.lX = state.lY = state.lZ = 0;
}

void SdlMouse::Reset() {
  state = DIMOUSESTATE{};
  memset(pressed, 0, sizeof pressed);
}

void SdlMouse::OnAcquired(bool acquired) {
  // Relative mode belongs to SDL's video subsystem, so it is left alone when that is not running.
  if (Exclusive() && SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(acquired ? SDL_TRUE : SDL_FALSE);
}
