/*
 * Implements the window, cursor and handle calls on top of two back ends: SDL for top-level
 * windows, our own X11 connection for children of foreign windows. Each call first looks the
 * handle up in WindowTable; a handle not found there is taken as a raw X11 window id where foreign
 * windows are supported. Creation makes the native window, registers the record and then sends
 * WM_CREATE, while destruction sends WM_DESTROY first and takes these apart afterwards.
 */
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include "platform/window/MessageQueue.h"
#include "platform/window/NativeWindow.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTable.h"
#include "platform/window/X11Connection.h"

namespace {

int g_cursorCount = 0;
HCURSOR g_cursor = nullptr;

unsigned long ForeignId(HWND window) {
  return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window));
}

// SDL talks to the server on a connection of its own: its requests are
// flushed so that our connection sees the window at once.
void AttachSdlX11Window(WindowRecord* record) {
  SDL_SysWMinfo info;
  // SDL reads the version to know which layout of the struct the caller was built with, so it must
  // be set before the query.
  SDL_VERSION(&info.version);
  // Under a driver other than X11 the record keeps x11 at 0 and sdlDisplay null, which later code
  // takes as having no X11 window.
  if (!SDL_GetWindowWMInfo(record->sdl, &info) || info.subsystem != SDL_SYSWM_X11) return;
  record->sdlDisplay = info.info.x11.display;
  record->x11 = info.info.x11.window;
  XSync(record->sdlDisplay, False);
}

// An owned window stays above its owner (a transient window to the window manager).
void SetOwner(WindowRecord* record, HWND owner) {
  WindowRecord* ownerRecord = WindowTable::Instance().Find(owner);
  Display* display = X11Connection::Instance().Get();
  // No owner, a foreign owner or a missing X11 window on either side leaves the new window
  // unowned; creation still succeeds.
  if (!ownerRecord || !ownerRecord->x11 || !record->x11 || !display) return;
  XSetTransientForHint(display, record->x11, ownerRecord->x11);
  XSync(display, False);
}

bool CreateTopLevel(WindowRecord* record, DWORD exStyle, int x, int y, int width, int height, HWND owner) {
  if (!WindowTable::StartVideo()) return false;
  // The window starts hidden unless WS_VISIBLE is set.
  Uint32 flags = SDL_WINDOW_OPENGL | ((record->style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  if (record->style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
  if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  record->sdl = SDL_CreateWindow(record->title.c_str(), x, y, width, height, flags);
  if (!record->sdl) return false;
  AttachSdlX11Window(record);
  // SDL knows nothing of our class names, so the name is stored on the X11 window, where
  // FindWindowA can read it even from another process. With x11 at 0 this does nothing.
  X11Connection::Instance().SetClassProperty(record->x11, record->className);
  SetOwner(record, owner);
  return true;
}

// The parent handle is used directly as an X11 id, so a parent that is one of our own windows
// doesn't work here.
bool CreateForeignChild(WindowRecord* record, HWND parent, int x, int y, int width, int height) {
  RECT rect{x, y, x + width, y + height};
  record->x11 =
      X11Connection::Instance().CreateChild(ForeignId(parent), rect, (record->style & WS_VISIBLE) != 0);
  // Marks the X11 window as ours to destroy; SDL destroys the X11 window behind a top-level window
  // itself.
  record->ownX11Window = record->x11 != 0;
  return record->ownX11Window;
}

// Needs the record intact, so it runs before the table deletes it. The sync after
// SDL_DestroyWindow makes the server process the destruction before our own connection asks about
// that window again.
void ReleaseNative(WindowRecord* record) {
  if (record->sdl) SDL_DestroyWindow(record->sdl);
  if (record->sdlDisplay) XSync(record->sdlDisplay, False);
  if (record->ownX11Window) X11Connection::Instance().Destroy(record->x11);
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
  WindowTable::Instance().AddClass(*windowClass);
  return 1;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU, HMODULE, void*) {
  const WNDCLASSA* windowClass = className ? WindowTable::Instance().FindClass(className) : nullptr;
  if (!windowClass) return nullptr;
  auto* record = new WindowRecord;
  record->className = windowClass->lpszClassName;
  record->title = title ? title : "";
  record->procedure = windowClass->lpfnWndProc;
  record->style = style;
  record->cursor = windowClass->hCursor;
  bool made = (style & WS_CHILD) ? CreateForeignChild(record, parent, x, y, width, height)
                                 : CreateTopLevel(record, exStyle, x, y, width, height, parent);
  if (!made) {
    delete record;
    return nullptr;
  }
  // Registered before WM_CREATE, so that the procedure can already use the handle in calls such as
  // GetClientRect or SetTimer.
  HWND window = WindowTable::Instance().Add(record);
  // A refused creation sends no WM_DESTROY; the native window goes first because the record holds
  // its ids.
  if (record->procedure(window, WM_CREATE, 0, 0) == -1) {
    ReleaseNative(record);
    WindowTable::Instance().Remove(window);
    return nullptr;
  }
  if (style & WS_VISIBLE) MessageQueue::Instance().Invalidate(window);
  return window;
}

BOOL DestroyWindow(HWND window) {
  WindowRecord* record = WindowTable::Instance().Find(window);
  if (!record) return 0;
  // The procedure still sees a complete window here: the record and the native window go only
  // after it returns.
  record->procedure(window, WM_DESTROY, 0, 0);
  ReleaseNative(record);
  // Clears queued messages, paints and timers before the record is freed, since a later record
  // could get the same address and so the same handle.
  MessageQueue::Instance().Forget(window);
  WindowTable::Instance().Remove(window);
  return 1;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
  // The handle is invalid once this returns.
  if (message == WM_CLOSE) DestroyWindow(window);
  if (message == WM_SETCURSOR) {
    if (WindowRecord* record = WindowTable::Instance().Find(window)) SetCursor(record->cursor);
  }
  return 0;
}

BOOL IsWindow(HWND window) {
  if (!window) return 0;
  if (WindowTable::Instance().Find(window)) return 1;
  return X11Connection::Instance().WindowExists(ForeignId(window));
}

HWND FindWindowA(const char* className, const char* title) {
  unsigned long found = X11Connection::Instance().FindTopLevel(className, title);
  if (!found) return nullptr;
  HWND ours = WindowTable::Instance().FindByX11(found);
  // One of our windows comes back as its table handle, so that calls on it reach its record;
  // another program's window comes back as its bare X11 id.
  return ours ? ours : reinterpret_cast<HWND>(static_cast<uintptr_t>(found));
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!rect) return 0;
  WindowRecord* record = WindowTable::Instance().Find(window);
  if (record && record->sdl) {
    int width = 0, height = 0;
    SDL_GetWindowSize(record->sdl, &width, &height);
    *rect = RECT{0, 0, width, height};
    return 1;
  }
  // Reached by our X11 children and by foreign windows. It fails when the window no longer exists
  // or there is no X server.
  return X11Connection::Instance().Geometry(record ? record->x11 : ForeignId(window), rect, nullptr);
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (!rect) return 0;
  WindowRecord* record = WindowTable::Instance().Find(window);
  if (record && record->sdl) {
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(record->sdl, &x, &y);
    SDL_GetWindowSize(record->sdl, &width, &height);
    *rect = RECT{x, y, x + width, y + height};
    return 1;
  }
  return X11Connection::Instance().Geometry(record ? record->x11 : ForeignId(window), nullptr, rect);
}

BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) { return rect != nullptr; }

BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
  if (!WindowTable::Instance().Find(window)) return 0;
  MessageQueue::Instance().Invalidate(window);
  return 1;
}

// The window manager takes the program's icon from its desktop entry; the
// handle only names the resource.
HICON LoadIconA(HMODULE, int resourceId) {
  return reinterpret_cast<HICON>(static_cast<intptr_t>(resourceId));
}

HCURSOR LoadCursorA(HMODULE, int cursorId) {
  if (cursorId != IDC_ARROW || !WindowTable::StartVideo()) return nullptr;
  static SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  return arrow;
}

HBRUSH GetStockObject(int object) {
  // Windows are cleared to black; the black brush is the one stock object.
  return object == BLACK_BRUSH ? reinterpret_cast<HBRUSH>(static_cast<intptr_t>(BLACK_BRUSH)) : nullptr;
}

int ShowCursor(BOOL show) {
  // The calls add up: from 0, hiding twice gives -2, and the cursor returns only after two calls
  // to show it. The count is kept even before SDL video runs.
  g_cursorCount += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(g_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return g_cursorCount;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_cursor;
  g_cursor = cursor;
  // A null cursor is remembered as the current one but leaves SDL's cursor as it was; hiding is up
  // to ShowCursor.
  if (cursor && SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
  return previous;
}

// Asked of the server each time: SDL's own answer waits for its events.
BOOL GetCursorPos(POINT* point) {
  if (!point) return 0;
  int x = 0, y = 0;
  if (!X11Connection::Instance().Pointer(&x, &y)) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    SDL_GetGlobalMouseState(&x, &y);
  }
  point->x = x;
  point->y = y;
  return 1;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  WindowRecord* record = WindowTable::Instance().Find(window);
  if (!point || !record || !record->sdl) return 0;
  RECT screen{};
  // The server's position is preferred; without one, SDL's is used. Only the top left corner
  // matters, so the fallback rectangle has no size. A pointer at 500, 300 over a client area
  // starting at 120, 80 becomes 380, 220.
  if (!X11Connection::Instance().Geometry(record->x11, nullptr, &screen)) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(record->sdl, &x, &y);
    screen = RECT{x, y, x, y};
  }
  point->x -= screen.left;
  point->y -= screen.top;
  return 1;
}

SDL_Window* GetSdlWindow(HWND window) {
  WindowRecord* record = WindowTable::Instance().Find(window);
  return record ? record->sdl : nullptr;
}

unsigned long GetX11Window(HWND window) {
  WindowRecord* record = WindowTable::Instance().Find(window);
  if (record) return record->x11;
  // A foreign id is passed on only while the server still knows it.
  return IsWindow(window) ? ForeignId(window) : 0;
}

_XDisplay* GetX11Display() { return X11Connection::Instance().Get(); }
