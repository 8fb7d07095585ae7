// The keys the editor's commands and shortcuts read: DirectInput scan codes,
// held in the key state or struck (a key-down among the events of the last
// poll). While an edit box has the keyboard focus the keys type into it,
// and while a dialog is open they are the dialog's (its edit boxes take
// Delete; what it edits must not be deleted or reloaded under it), so no
// shortcut may act on them.
#pragma once

namespace EditorShortcuts {

// The scan codes of the editor's keys.
constexpr int LeftCtrl = 29, LeftShift = 42, RightShift = 54, Delete = 211, F1 = 59, F11 = 87;
constexpr int Q = 16, W = 17, E = 18, O = 24, P = 25, S = 31, J = 36, L = 38;

// No dialog is open and no edit box has the keyboard focus.
bool Enabled();
bool IsHeld(int scanCode);
bool IsStruck(int scanCode);
// Left Ctrl held and the key struck, with the shortcuts enabled.
bool CtrlStruck(int scanCode);
// Either Shift held.
bool IsShiftHeld();

}  // namespace EditorShortcuts
