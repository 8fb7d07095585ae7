// Text on the clipboard, for the edit box.
#pragma once

#include <cstddef>

// Empties `out` first; copies at most size - 1 characters of the clipboard's
// text. False when the clipboard cannot be read or holds no text.
bool GetClipboardText(char* out, size_t size);
bool SetClipboardText(const char* text);
