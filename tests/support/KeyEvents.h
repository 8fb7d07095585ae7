// Key presses and releases pushed into SDL's queue as a user's would arrive,
// for the tests that drive the input device.
#pragma once

#include <SDL.h>

namespace test {

inline void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

}  // namespace test
