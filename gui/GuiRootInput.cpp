// The per-frame mouse step: the button machine, click counting, dispatch
// through the tree, the wheel to the focused widget and the open built-in
// dialog's update.
//
// A press seen down in only one step goes 0, 1, 0 and is never released; a
// double or triple click reaches the widgets instead of a press (the first
// click's press went out steps before), and a button still held after one
// comes back through 0 as a new press.
#include <cstdint>

#include "engine/input/InputDevice.h"
#include "gui/GuiRoot.h"
#include "platform/system/System.h"

namespace {

const int kLeftButton = 0;
const int kRightButton = 1;
const int kMostClicks = 3;

int g_ClickCount = 0;
uint64_t g_LastPressTime = 0;

}  // namespace

void GuiRoot::AdvanceMouseState() {
  bool left = g_InputDevice.IsMouseButtonDown(kLeftButton);
  bool right = g_InputDevice.IsMouseButtonDown(kRightButton);
  if (mouseState == kMouseIdle && left) {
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

// Presses within the double-click time count up to three, then start again.
void GuiRoot::DispatchLeftPress(float px, float py) {
  uint64_t now = timeGetTime();
  if (now - g_LastPressTime > GetDoubleClickTime()) {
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
  g_LastPressTime = now;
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
  // A press seen in one step only goes back to idle: its widget still gets
  // the release, so a capture it took ends and a quick click is a click.
  bool leftOneStep = mouseState == kLeftPressed;
  bool rightOneStep = mouseState == kRightPressed;
  AdvanceMouseState();
  leftOneStep = leftOneStep && mouseState == kMouseIdle;
  rightOneStep = rightOneStep && mouseState == kMouseIdle;
  lastEventId[0] = '\0';
  lastEventCode = 0;
  if (!active) return;
  float px, py;
  ToGuiUnits(pointer, px, py);
  OnMouseMove(px, py);
  if (mouseState == kLeftPressed) DispatchLeftPress(px, py);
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
