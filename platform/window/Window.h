// Windows, window classes with their procedure, the message pump, timers,
// the cursor and the monitors, in the shape the engine's code uses them.
// Handles are opaque; a handle that is none of ours names a foreign X11 window
// (the preview parent given on the command line). No SDL or X11 type here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system/System.h"

typedef unsigned int UINT;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uintptr_t UINT_PTR;
typedef unsigned short ATOM;
typedef void* HICON;
typedef void* HCURSOR;
typedef void* HBRUSH;
typedef void* HMENU;
typedef void* HMONITOR;
typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct POINT {
  LONG x, y;
};
struct RECT {
  LONG left, top, right, bottom;
};
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HMODULE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
};

// ---- Messages (Windows values) ----------------------------------------------
const UINT WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_PAINT = 0x000F, WM_CLOSE = 0x0010;
const UINT WM_QUIT = 0x0012, WM_ACTIVATEAPP = 0x001C, WM_SETCURSOR = 0x0020;
const UINT WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102;
const UINT WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111, WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113;
const UINT WM_HSCROLL = 0x0114, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202;
const UINT WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208;
const UINT WM_POWERBROADCAST = 0x0218;
const WPARAM SC_NEXTWINDOW = 0xF040, SC_PREVWINDOW = 0xF050, SC_CLOSE = 0xF060, SC_SCREENSAVE = 0xF140;
const WPARAM PBT_APMQUERYSUSPEND = 0x0000;
inline unsigned int LOWORD(uintptr_t value) { return value & 0xFFFF; }
inline unsigned int HIWORD(uintptr_t value) { return (value >> 16) & 0xFFFF; }
inline WPARAM MAKEWPARAM(unsigned int low, unsigned int high) {
  return (low & 0xFFFF) | ((high & 0xFFFF) << 16);
}

// ---- Virtual-key codes (letters and digits are their upper-case ASCII) ------
const WPARAM VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11;
const WPARAM VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22;
const WPARAM VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;
const WPARAM VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F12 = 0x7B;

// ---- Window classes and windows ----------------------------------------------
const UINT CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002;
const DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000;
const DWORD WS_VISIBLE = 0x10000000, WS_CAPTION = 0x00C00000, WS_SYSMENU = 0x00080000;
const DWORD WS_MINIMIZEBOX = 0x00020000, WS_EX_TOPMOST = 0x00000008;
const int IDC_ARROW = 32512;
const int BLACK_BRUSH = 4;

ATOM RegisterClassA(const WNDCLASSA* windowClass);
// Top-level windows are SDL windows created SDL_WINDOW_OPENGL, so the device
// creates its GL context on them (GetSdlWindow in NativeWindow.h); a WS_CHILD
// window of a foreign parent is an X11 child window without GL; the parent of
// a top-level window owns it. WM_CREATE (lParam 0) is sent before the
// function returns; a procedure answering -1 fails creation.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HMODULE instance, void* param);
// Sends WM_DESTROY, then the window is gone.
BOOL DestroyWindow(HWND window);
// WM_CLOSE destroys the window; everything else answers 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// One of our windows, or an existing foreign X11 window.
BOOL IsWindow(HWND window);
// Top-level windows only, on this display, of any process: by class (our
// windows), by title (any window), or both. Null when none.
HWND FindWindowA(const char* className, const char* title);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
// The window manager draws frames outside the client area: the rectangle stays.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
// Queues one WM_PAINT for the window.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
HICON LoadIconA(HMODULE instance, int resourceId);
HCURSOR LoadCursorA(HMODULE instance, int cursorId);
HBRUSH GetStockObject(int object);

// ---- Message pump and timers ---------------------------------------------------
const UINT PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001;
// Posted messages first, then input from the display, then WM_PAINT, then
// due timers, as on Windows. False when nothing waits.
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, void* callback);
BOOL KillTimer(HWND window, UINT_PTR id);

// ---- Cursor -------------------------------------------------------------------
// Display counter: the cursor shows while it is 0 or more.
int ShowCursor(BOOL show);
HCURSOR SetCursor(HCURSOR cursor);
// The pointer on the desktop, and a desktop point made relative to the
// client area of one of our top-level windows.
BOOL GetCursorPos(POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);

// ---- Monitors -----------------------------------------------------------------
const int SM_CXSCREEN = 0, SM_CYSCREEN = 1;
const DWORD DISPLAY_DEVICE_ATTACHED_TO_DESKTOP = 0x1, DISPLAY_DEVICE_PRIMARY_DEVICE = 0x4;
const DWORD DISPLAY_DEVICE_MIRRORING_DRIVER = 0x8;
const DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFF, MONITOR_DEFAULTTONULL = 0;
struct DISPLAY_DEVICEA {
  DWORD cb;
  char DeviceName[32];
  char DeviceString[128];
  DWORD StateFlags;
};
struct DEVMODEA {
  DWORD dmSize;
  POINT dmPosition;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
};

int GetSystemMetrics(int index);
// Without a device name: display adapter number index (primary first); with
// one: monitor number index of that adapter. False past the last.
BOOL EnumDisplayDevicesA(const char* device, DWORD index, DISPLAY_DEVICEA* result, DWORD flags);
BOOL EnumDisplaySettingsA(const char* device, DWORD mode, DEVMODEA* result);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);

// ---- The display --------------------------------------------------------------
// What a program's windows need: its own SDL windows only (the show, the
// editor), or desktop windows as well (dialogs, a foreign preview parent).
enum DisplayNeed { DisplayForSdlWindows, DisplayForDesktopWindows };
// Whether such windows can be shown. For SDL's own windows SDL_VIDEODRIVER,
// when set, decides: the driver it names must start ("offscreen" and "dummy"
// need no display, by design: they draw where no one sees, for tests and
// rendering without a screen). Otherwise the X server of DISPLAY must answer.
// False with the reason in one line in `problem`.
bool DisplayAvailable(DisplayNeed need, std::string* problem);
