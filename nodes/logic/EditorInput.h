// The input device's answers that the camera and track nodes ask for in the
// editor: keys struck and held, and the mouse movement of the last poll.
#pragma once

// A key-down event of the scan code in the last poll.
bool IsEditorKeyStruck(int scanCode);
// The scan code's key held now.
bool IsEditorKeyHeld(int scanCode);
float EditorMouseDeltaX();
float EditorMouseDeltaY();
