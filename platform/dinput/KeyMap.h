// Internal: SDL scancodes to DirectInput scan codes, for the devices and tests.
#pragma once

// The DIK_ code of an SDL scancode, 0 for a key DirectInput has no code for.
int DikFromScancode(int scancode);
