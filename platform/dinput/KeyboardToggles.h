// Internal: the CapsLock state as the last keyboard event showed it.
#pragma once

// Starts or stops following keyboard events; one start per DirectInput object.
void WatchKeyboardToggles(bool on);
