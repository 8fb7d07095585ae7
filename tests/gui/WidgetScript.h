// Scripted user input for the widget tests: each step is one or a few
// frames of SDL events pushed into the real input device, polled, and run
// through the root's UpdateInput and UpdateKeyboard, as the tools run them.
// The widgets are made by the root's creating operations with the shipped
// skin (pixel metrics, so pointer positions are pixels); a listener keeps
// every event each step reports, not only the last. The script drives a
// root of its own, or the global one for callers that reach widgets by id
// (the node panels), and runs what such a caller polls after every frame.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputDevice.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"
#include "platform/system/System.h"

namespace test {

// Keeps every event as "id:code", then records it in the root as the
// global listener does.
class KeepingListener : public WidgetListener {
 public:
  void OnEvent(BaseWidget* widget, int code) override {
    events.push_back(std::string(widget->GetId()) + ":" + std::to_string(code));
    g_GuiListener.OnEvent(widget, code);
  }
  std::vector<std::string> events;
};

enum class Mouse { kNone, kLeftDown, kLeftUp, kRightDown, kRightUp, kLeftClick };

// One step of a script: where the pointer is, what the buttons and keys do,
// and the events the step must report.
struct Step {
  float x = NAN, y = NAN;
  Mouse mouse = Mouse::kNone;
  // Pressed and let go within the step, one after another.
  std::vector<SDL_Scancode> struck;
  // Pressed at the start of the step and kept down, or let go.
  std::vector<SDL_Scancode> hold, let;
  int wheel = 0;
  std::vector<std::string> events;
  // Clock time before the step's first frame.
  uint64_t wait = 50;
  // The frames the step takes (a press is held through a second one).
  int frames = 1;
  // Runs before the step's first frame, as a caller of the GUI would.
  std::function<void()> action;
};

// A step of the pointer at (x, y) with what the buttons do.
inline Step Pointer(float x, float y, Mouse mouse, std::vector<std::string> events, int frames,
                    uint64_t wait = 50) {
  Step step;
  step.x = x;
  step.y = y;
  step.mouse = mouse;
  step.events = std::move(events);
  step.frames = frames;
  step.wait = wait;
  return step;
}

// A press held for a second frame, a second after anything before it.
inline Step Press(float x, float y, std::vector<std::string> events = {}) {
  return Pointer(x, y, Mouse::kLeftDown, std::move(events), 2, 1000);
}

inline Step RightPress(float x, float y, std::vector<std::string> events = {}) {
  return Pointer(x, y, Mouse::kRightDown, std::move(events), 2, 1000);
}

// A release, and a frame for the button machine to come back to idle.
inline Step Release(float x, float y, std::vector<std::string> events = {}) {
  return Pointer(x, y, Mouse::kLeftUp, std::move(events), 2);
}

inline Step RightRelease(float x, float y, std::vector<std::string> events = {}) {
  return Pointer(x, y, Mouse::kRightUp, std::move(events), 2);
}

// A second click soon after a press and release: a double click.
inline Step DoubleClick(float x, float y, std::vector<std::string> events = {}) {
  return Pointer(x, y, Mouse::kLeftClick, std::move(events), 2);
}

inline Step Move(float x, float y, std::vector<std::string> events = {}) {
  return Pointer(x, y, Mouse::kNone, std::move(events), 1);
}

inline Step Keys(std::vector<SDL_Scancode> struck, std::vector<std::string> events = {}) {
  Step step;
  step.struck = std::move(struck);
  step.events = std::move(events);
  return step;
}

inline Step Hold(SDL_Scancode key) {
  Step step;
  step.hold = {key};
  return step;
}

inline Step Let(SDL_Scancode key) {
  Step step;
  step.let = {key};
  return step;
}

// A caller's action between two frames.
inline Step Do(std::function<void()> action) {
  Step step;
  step.action = std::move(action);
  return step;
}

inline Step Wheel(int notches, std::vector<std::string> events = {}) {
  Step step;
  step.wheel = notches;
  step.events = std::move(events);
  return step;
}

// The key that types a character: letters, digits, "-" and ".".
inline SDL_Scancode KeyOf(char character) {
  if (character >= 'a' && character <= 'z')
    return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (character - 'a'));
  if (character == '0') return SDL_SCANCODE_0;
  if (character >= '1' && character <= '9')
    return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (character - '1'));
  if (character == '-') return SDL_SCANCODE_MINUS;
  if (character == '.') return SDL_SCANCODE_PERIOD;
  return SDL_SCANCODE_SPACE;
}

// One step per character of the text.
inline std::vector<Step> Type(const std::string& text) {
  std::vector<Step> steps;
  for (char character : text) steps.push_back(Keys({KeyOf(character)}));
  return steps;
}

// Scripts joined into one.
inline std::vector<Step> Then(std::vector<std::vector<Step>> parts) {
  std::vector<Step> joined;
  for (auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

class WidgetScript : public ::testing::Test {
 protected:
  WidgetScript() : root(ownRoot) {}
  explicit WidgetScript(GuiRoot& driven) : root(driven) {}

  void SetUp() override {
    ASSERT_EQ(chdir(TESSARY_LOOSE_DATA_FOLDER), 0);
    savedWidth = g_RenderDevice.videoSettings.width;
    savedHeight = g_RenderDevice.videoSettings.height;
    g_RenderDevice.videoSettings.width = 1024;
    g_RenderDevice.videoSettings.height = 768;
    ASSERT_TRUE(g_InputDevice.Init(reinterpret_cast<HWND>(0x1), false));
    SetClockSource([this] { return now; }, 500);
    root.Init("Data/GUI/Skin.xml");
    ASSERT_EQ(root.skin.metricsMode, GuiSkin::PixelMetrics);
  }
  void TearDown() override {
    root.DeleteAll();
    SetClockSource(nullptr, 0);
    g_InputDevice.Release();
    g_GuiListener.target = nullptr;
    g_RenderDevice.videoSettings.width = savedWidth;
    g_RenderDevice.videoSettings.height = savedHeight;
  }

  // Every widget below `from` that reports events reports them to the log.
  void KeepEvents(BaseWidget* from) {
    if (from->listener) from->SetListener(&log);
    for (BaseWidget* child : from->children) KeepEvents(child);
  }

  // A fresh tree from `build` with its events kept, then the script, each
  // step checked for its events; the caller checks the state it ends in.
  void RunScript(const std::function<void()>& build, const std::vector<Step>& steps) {
    ResetInput();
    root.DeleteAll();
    build();
    KeepEvents(&root);
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      log.events.clear();
      RunStep(steps[i]);
      EXPECT_EQ(log.events, steps[i].events);
    }
  }

  void RunStep(const Step& step) {
    if (!std::isnan(step.x)) pointer = PointerRecord{step.x / 1024.0f, step.y / 768.0f, step.x, step.y};
    now += step.wait;
    if (step.action) step.action();
    for (SDL_Scancode key : step.hold) PushKey(SDL_KEYDOWN, key);
    for (SDL_Scancode key : step.struck) {
      PushKey(SDL_KEYDOWN, key);
      PushKey(SDL_KEYUP, key);
    }
    for (SDL_Scancode key : step.let) PushKey(SDL_KEYUP, key);
    if (step.wheel != 0) {
      SDL_Event event{};
      event.type = SDL_MOUSEWHEEL;
      event.wheel.y = step.wheel;
      SDL_PushEvent(&event);
    }
    switch (step.mouse) {
      case Mouse::kLeftDown:
      case Mouse::kLeftClick:
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        break;
      case Mouse::kLeftUp:
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        break;
      case Mouse::kRightDown:
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
        break;
      case Mouse::kRightUp:
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
        break;
      case Mouse::kNone:
        break;
    }
    Frame();
    for (int frame = 1; frame < step.frames; ++frame) {
      now += 50;
      if (step.mouse == Mouse::kLeftClick) PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
      Frame();
    }
  }

  // Both buttons up, every key let go, the button machine idle again.
  void ResetInput() {
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    for (SDL_Scancode key :
         {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL})
      PushKey(SDL_KEYUP, key);
    now += 10000;
    for (int frame = 0; frame < 3; ++frame) Frame();
  }

  GuiRoot ownRoot;
  GuiRoot& root;
  // Runs after every frame's input steps, as a caller's IsEvent polls do.
  std::function<void()> everyFrame;
  KeepingListener log;
  PointerRecord pointer;
  // The clock runs on from test to test, as the root's last press time does.
  uint64_t& now = Clock();

 private:
  static uint64_t& Clock() {
    static uint64_t clock = 1000000000;
    return clock;
  }
  void Frame() {
    g_InputDevice.PollKeyboard();
    g_InputDevice.PollMouse();
    root.UpdateInput(pointer, true);
    root.UpdateKeyboard();
    if (everyFrame) everyFrame();
  }
  static void PushKey(Uint32 type, SDL_Scancode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
  }
  static void PushButton(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    SDL_PushEvent(&event);
  }

  uint32_t savedWidth = 0, savedHeight = 0;
};

}  // namespace test
