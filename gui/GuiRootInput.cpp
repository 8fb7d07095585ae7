// The per-frame mouse step: the button machine, click counting, dispatch
// through the tree, the wheel to the focused widget and the open built-in
// dialog's update.
//
// A press seen down in only one step goes 0, 1, 0 and is never released; a
// double or triple click reaches the widgets instead of a press (the first
// click's press went out steps before), and a button still held after one
// comes back through 0 as a new press.
//
// A press counts from the time its event arrived, not from the step that
// handles it: at a few frames a second two quick clicks fall into one poll
// or into two polls in a row, and are still a double click.
#include <cstdint>

#include "engine/input/InputDevice.h"
#include "gui/GuiRoot.h"
#include "platform/system/System.h"

namespace {

const int kLeftButton = 0;
const int kRightButton = 1;
const int kMostClicks = 3;

int g_ClickCount = 0;
uint32_t g_LastPressTime = 0;

}  // namespace

void GuiRoot::AdvanceMouseState(bool leftStruck) {
  bool left = g_InputDevice.IsMouseButtonDown(kLeftButton);
  bool right = g_InputDevice.IsMouseButtonDown(kRightButton);
  if (leftStruck && mouseState != kRightPressed && mouseState != kRightHeld) {
    mouseState = kLeftPressed;
  } else if (mouseState == kMouseIdle && left) {
    mouseState = kLeftPressed;
  } else if (mouseState == kLeftPressed && left) {
    mouseState = kLeftHeld;
  } else if (mouseState == kLeftHeld) {
    mouseState = left ? kLeftHeld : kLeftReleased;
  } else if (mouseState == kMouseIdle && right) {
    mouseState = kRightPressed;
  } else if (mouseState == kRightPressed && right) {
    mouseState = kRightHeld;
  } else if (mouseState == kRightHeld) {
    mouseState = right ? kRightHeld : kRightReleased;
  } else {
    mouseState = kMouseIdle;
  }
}

void GuiRoot::Unfocus() {
  if (!FocusedWidget) return;
  FocusedWidget->SetFocused(false);
  FocusedWidget = nullptr;
}

void GuiRoot::DispatchLeftPresses(float px, float py, const uint32_t* times, int count) {
  // A button held down without an event of this poll (held through a double
  // click, or pressed before the device was read) counts from now.
  if (count == 0) {
    DispatchLeftPress(px, py, static_cast<uint32_t>(timeGetTime()));
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (mouseState == kLeftPressed) OnLButtonUp(px, py);
      mouseState = kLeftPressed;
    }
    DispatchLeftPress(px, py, times[i]);
  }
}

// Presses within the double-click time count up to three, then start again.
void GuiRoot::DispatchLeftPress(float px, float py, uint32_t time) {
  if (time - g_LastPressTime > GetDoubleClickTime()) {
    g_ClickCount = 1;
  } else if (++g_ClickCount > kMostClicks) {
    g_ClickCount = 1;
  }
  if (g_ClickCount == 2) {
    Unfocus();
    OnDoubleClick(px, py);
    mouseState = kDoubleClicked;
  } else if (g_ClickCount == 3) {
    Unfocus();
    OnTripleClick(px, py);
    mouseState = kTripleClicked;
  }
  g_LastPressTime = time;
  if (mouseState != kLeftPressed) return;
  Unfocus();
  OnLButtonDown(px, py);
}

void GuiRoot::ToGuiUnits(const PointerRecord& pointer, float& px, float& py) const {
  px = pointer.pixelX;
  py = pointer.pixelY;
  if (skin.metricsMode != GuiSkin::VirtualMetrics) return;
  px = pointer.x * GuiSkin::VirtualWidth;
  py = pointer.y * GuiSkin::VirtualHeight;
}

void GuiRoot::UpdateInput(const PointerRecord& pointer, bool active) {
  uint32_t pressTimes[InputDevice::kEventCapacity];
  const int presses =
      g_InputDevice.GetMouseButtonPresses(kLeftButton, pressTimes, InputDevice::kEventCapacity);
  const int before = mouseState;
  AdvanceMouseState(presses > 0);
  // A press seen in one step only goes back to idle: its widget still gets
  // the release, so a capture it took ends and a quick click is a click. A
  // press followed by another before the next poll ends the same way.
  const bool leftWasDown = before == kLeftPressed || before == kLeftHeld;
  const bool leftPressedAgain = leftWasDown && mouseState == kLeftPressed;
  const bool leftOneStep = before == kLeftPressed && mouseState == kMouseIdle;
  const bool rightOneStep = before == kRightPressed && mouseState == kMouseIdle;
  lastEventId[0] = '\0';
  lastEventCode = 0;
  if (!active) return;
  float px, py;
  ToGuiUnits(pointer, px, py);
  OnMouseMove(px, py);
  if (leftPressedAgain) OnLButtonUp(px, py);
  if (mouseState == kLeftPressed) DispatchLeftPresses(px, py, pressTimes, presses);
  if (mouseState == kLeftReleased || leftOneStep) OnLButtonUp(px, py);
  if (mouseState == kRightPressed) {
    Unfocus();
    OnRButtonDown(px, py);
  }
  if (mouseState == kRightReleased || rightOneStep) OnRButtonUp(px, py);
  float wheel = g_InputDevice.GetMouseWheel();
  if (FocusedWidget && wheel != 0.0f) FocusedWidget->OnMouseWheel(wheel * WheelScale);
  UpdateModalDialog();
}
