/*
 * Turns SDL keycodes and X11 keysyms into Windows virtual-key codes, so that both event sources
 * report the same key alike. Letters, digits and F1 to F12 are consecutive in each numbering and
 * are mapped by offset; the remaining keys go through a table per source. A key found in neither
 * way becomes kUnmappedKey.
 */
#include "platform/window/KeyCodes.h"

#include <SDL.h>
#include <X11/keysym.h>

namespace {

// Keys without a code of their own still arrive, as 0xFF.
const WPARAM kUnmappedKey = 0xFF;

struct KeyPair {
  long native;
  WPARAM virtualKey;
};

// Left and right Shift, Control and Alt share one code, so the receiver cannot tell the sides
// apart. This table and the X11 one cover the same keys; a key added to one needs its partner in
// the other.
const KeyPair kSdlKeys[] = {
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},       {SDLK_RETURN, VK_RETURN}, {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},   {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL}, {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},      {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE},   {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},  {SDLK_END, VK_END},       {SDLK_HOME, VK_HOME},     {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},          {SDLK_RIGHT, VK_RIGHT},   {SDLK_DOWN, VK_DOWN},     {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
};

const KeyPair kX11Keys[] = {
    {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB},           {XK_Return, VK_RETURN},     {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},  {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},     {XK_Escape, VK_ESCAPE},     {XK_space, VK_SPACE},       {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},      {XK_End, VK_END},           {XK_Home, VK_HOME},         {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},          {XK_Right, VK_RIGHT},       {XK_Down, VK_DOWN},         {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
};

// Takes the table by reference so that its length N is deduced and new rows need no count.
template <size_t N>
WPARAM Lookup(const KeyPair (&table)[N], long native) {
  for (const KeyPair& pair : table) {
    if (pair.native == native) return pair.virtualKey;
  }
  return kUnmappedKey;
}

}  // namespace

WPARAM VirtualKeyFromSdl(int key) {
  // Virtual-key codes of letters are the upper-case ASCII values: SDLK_c is 2 past SDLK_a and
  // gives 'A' + 2 = 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  return Lookup(kSdlKeys, key);
}

WPARAM VirtualKeyFromX11(unsigned long keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return 'A' + (keysym - XK_a);
  // X11 has separate keysyms for both cases of a letter; both end at the same code.
  if (keysym >= XK_A && keysym <= XK_Z) return 'A' + (keysym - XK_A);
  if (keysym >= XK_0 && keysym <= XK_9) return '0' + (keysym - XK_0);
  if (keysym >= XK_F1 && keysym <= XK_F12) return VK_F1 + (keysym - XK_F1);
  return Lookup(kX11Keys, static_cast<long>(keysym));
}
