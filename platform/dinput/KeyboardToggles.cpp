/*
 * Tracks CapsLock through an SDL event watch and answers GetKeyState from it. The state is one
 * atomic integer, so the watch may run on another thread than the reader.
 */
#include "platform/dinput/KeyboardToggles.h"

#include <SDL.h>

#include <atomic>

#include "platform/dinput/DInput.h"

namespace {

// -1 until a keyboard event has been seen; then bit 1 toggled, bit 2 held.
std::atomic<int> capsState{-1};

int FollowCapsLock(void*, SDL_Event* event) {
  if (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP) return 1;
  int toggled = (event->key.keysym.mod & KMOD_CAPS) ? 1 : 0;
  // The test for > 0 matters because -1 has bit 2 set and would read as held.
  int held = capsState.load() > 0 ? capsState.load() & 2 : 0;
  if (event->key.keysym.scancode == SDL_SCANCODE_CAPSLOCK) held = event->type == SDL_KEYDOWN ? 2 : 0;
  capsState = toggled | held;
  return 1;
}

}  // namespace

void WatchKeyboardToggles(bool on) {
  if (on) {
    SDL_AddEventWatch(&FollowCapsLock, nullptr);
  } else {
    SDL_DelEventWatch(&FollowCapsLock, nullptr);
  }
}

short GetKeyState(int virtualKey) {
  if (virtualKey != VK_CAPITAL) return 0;
  int state = capsState.load();
  // Before the first keyboard event, SDL's modifier state gives the toggle.
  if (state < 0) state = (SDL_GetModState() & KMOD_CAPS) ? 1 : 0;
  return static_cast<short>(((state & 2) ? 0x8000 : 0) | (state & 1));
}
