/*
 * Forwards each question to the one shared g_InputDevice, so callers need neither that object nor
 * its key-state constants.
 */
#include "nodes/logic/EditorInput.h"

#include "engine/input/InputDevice.h"

bool IsEditorKeyStruck(int scanCode) { return g_InputDevice.IsKeyDown(scanCode, InputDevice::kKeyStruck); }

bool IsEditorKeyHeld(int scanCode) { return g_InputDevice.IsKeyDown(scanCode, InputDevice::kKeyHeld); }

float EditorMouseDeltaX() { return g_InputDevice.GetMouseDeltaX(); }

float EditorMouseDeltaY() { return g_InputDevice.GetMouseDeltaY(); }
