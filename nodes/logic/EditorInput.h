// The input device's answers that the camera and track nodes ask for, behind
// a header of their own: the DirectInput and Direct3D declarations cannot
// meet in one source file.
#pragma once

// A key-down event of the scan code in the last poll.
bool IsEditorKeyStruck(int scanCode);
// The scan code's key held now.
bool IsEditorKeyHeld(int scanCode);
float EditorMouseDeltaX();
float EditorMouseDeltaY();
