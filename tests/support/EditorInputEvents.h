// The tools' input device fed with SDL events, as a person's keys and mouse
// would feed it: each step pushes its events and polls once, so the device
// answers held keys, keys struck in the step, the left button and the
// motion of the step.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/InputDevice.h"

namespace test {

class EditorInputEvents {
 public:
  EditorInputEvents() { EXPECT_TRUE(g_InputDevice.Init(reinterpret_cast<HWND>(0x1), false)); }
  ~EditorInputEvents() {
    Poll();
    g_InputDevice.Release();
  }
  EditorInputEvents(const EditorInputEvents&) = delete;
  EditorInputEvents& operator=(const EditorInputEvents&) = delete;

  static void Key(SDL_Scancode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
  }
  static void Button(bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&event);
  }
  static void Motion(int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    SDL_PushEvent(&event);
  }
  static void Poll() {
    g_InputDevice.PollKeyboard();
    g_InputDevice.PollMouse();
  }
  // A key struck in one step and let go in the next.
  static void Strike(SDL_Scancode key) {
    Key(key, true);
    Poll();
  }
  static void Release(SDL_Scancode key) {
    Key(key, false);
    Poll();
  }
};

}  // namespace test
