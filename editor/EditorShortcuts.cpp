/*
 * Answers key questions from the input device's state. CtrlStruck asks Enabled itself, while
 * IsHeld, IsStruck and IsShiftHeld report the bare key, so code that builds a shortcut on those
 * has to ask Enabled first.
 */
#include "editor/EditorShortcuts.h"

#include <cstring>

#include "engine/input/InputDevice.h"
#include "gui/BaseWidget.h"
#include "scene/EditorGui.h"

namespace EditorShortcuts {

bool Enabled() {
  if (EditorGui::Current().IsModal()) return false;
  // Without a focused widget the left side already decides, so the type name is read only from a
  // widget that exists.
  return !FocusedWidget || strcmp(FocusedWidget->GetTypeName(), "EditBox") != 0;
}

bool IsHeld(int scanCode) { return g_InputDevice.IsKeyDown(scanCode, InputDevice::kKeyHeld); }

bool IsStruck(int scanCode) { return g_InputDevice.IsKeyDown(scanCode, InputDevice::kKeyStruck); }

bool CtrlStruck(int scanCode) { return Enabled() && IsHeld(LeftCtrl) && IsStruck(scanCode); }

bool IsShiftHeld() { return IsHeld(LeftShift) || IsHeld(RightShift); }

}  // namespace EditorShortcuts
