/*
 * Forwards both clipboard calls unchanged to the platform layer's text functions.
 */
#include "engine/files/ClipboardHelpers.h"

#include "platform/system/System.h"

bool GetClipboardText(char* out, size_t size) { return ReadClipboardText(out, size); }

bool SetClipboardText(const char* text) { return WriteClipboardText(text); }
