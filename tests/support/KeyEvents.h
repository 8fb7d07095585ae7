// Key presses and releases pushed into SDL's queue as a user's would arrive,
// for the tests that drive the input device.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace test {

// SDL stamps a pushed event with its own ticks and the device ages the event
// against them a moment later, so an event pushed when the test's clock read
// `pushedAt` is kept a millisecond or a few earlier when the ticks turn over
// in between (seen under load).
inline bool KeptAsPushedAt(uint64_t kept, uint64_t pushedAt) {
  const uint64_t kTickSlack = 50;
  return kept <= pushedAt && pushedAt - kept <= kTickSlack;
}

inline void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

}  // namespace test
