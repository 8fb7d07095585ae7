/*
 * Keeps the registered classes by name and owns the window records. A window handle is the address
 * of its record, and looking it up in the set, without dereferencing it, tells our windows from
 * foreign handles.
 */
#include "platform/window/WindowTable.h"

#include <SDL.h>
#include <strings.h>

WindowTable& WindowTable::Instance() {
  static WindowTable table;
  return table;
}

bool WindowTable::StartVideo() {
  // The static initializer runs once, so a failed start is remembered and not tried again.
  static bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return started;
}

void WindowTable::AddClass(const WNDCLASSA& windowClass) {
  // The copy still points to the caller's name string, which window creation reads later, so that
  // string must stay alive.
  classes_[windowClass.lpszClassName] = windowClass;
}

const WNDCLASSA* WindowTable::FindClass(const std::string& name) const {
  for (const auto& entry : classes_) {
    if (strcasecmp(entry.first.c_str(), name.c_str()) == 0) return &entry.second;
  }
  return nullptr;
}

HWND WindowTable::Add(WindowRecord* record) {
  windows_.insert(record);
  return record;
}

void WindowTable::Remove(HWND window) {
  auto found = windows_.find(static_cast<WindowRecord*>(window));
  if (found == windows_.end()) return;
  delete *found;
  windows_.erase(found);
}

WindowRecord* WindowTable::Find(HWND window) const {
  auto found = windows_.find(static_cast<WindowRecord*>(window));
  return found == windows_.end() ? nullptr : *found;
}

HWND WindowTable::FindBySdlId(unsigned int sdlId) const {
  for (WindowRecord* record : windows_) {
    if (record->sdl && SDL_GetWindowID(record->sdl) == sdlId) return record;
  }
  return nullptr;
}

HWND WindowTable::FindByX11(unsigned long x11) const {
  for (WindowRecord* record : windows_) {
    if (record->x11 == x11) return record;
  }
  return nullptr;
}
