/*
 * Copies text between SDL's clipboard and the caller, and fails while SDL's video is not
 * initialised.
 */
#include <SDL.h>

#include <cstring>

#include "platform/system/System.h"

namespace {

bool HasVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool ReadClipboardText(char* out, size_t size) {
  if (!out || size == 0) return false;
  out[0] = '\0';
  if (!HasVideo() || !SDL_HasClipboardText()) return false;
  char* text = SDL_GetClipboardText();
  if (!text) return false;
  // Leaves room for the terminator: a buffer of 4 receives "abc" from "abcdef".
  size_t length = strnlen(text, size - 1);
  memcpy(out, text, length);
  out[length] = '\0';
  SDL_free(text);
  return true;
}

bool WriteClipboardText(const char* text) {
  if (!text || !HasVideo()) return false;
  return SDL_SetClipboardText(text) == 0;
}
