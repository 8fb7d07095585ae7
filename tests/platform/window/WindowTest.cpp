/*
 * Drives the window layer on a live X display: creates windows, feeds them input through SDL, Xlib
 * or a signal, and pumps messages until the expected one comes. The window procedure appends what
 * it receives to one shared vector, and the tests judge creation and destruction by its first and
 * last entries. WM_QUIT is seen by the pump alone, which returns before dispatching it. Where a
 * test plays another client, it opens an X connection of its own and syncs it before it asks the
 * window layer for the effect.
 */
#include <gtest/gtest.h>

#include "platform/window/Window.h"
// Xlib defines None, which gtest also names: gtest first.
#include <SDL.h>
#include <X11/Xlib.h>
#include <signal.h>

#include <vector>

#include "platform/window/NativeWindow.h"

namespace {

// Messages in order of arrival. It sits at namespace scope because a window procedure is a plain
// function and has no fixture to write to.
std::vector<UINT> g_received;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_received.push_back(message);
  // Close and destroy are answered here and do not reach the default handling, which under Win32
  // destroys the window on WM_CLOSE. The tests destroy their windows themselves.
  if (message == WM_CLOSE || message == WM_DESTROY) return 1;
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterTestClass(const char* name) {
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetStockObject(BLACK_BRUSH);
  windowClass.lpszClassName = name;
  // A fatal failure returns from this helper alone, but because it happens during SetUp, gtest
  // then skips the test body.
  ASSERT_NE(RegisterClassA(&windowClass), 0);
}

// Dispatches until a message of that kind went to the procedure (at most a few seconds).
bool PumpUntil(UINT wanted) {
  // Only an empty queue costs a wait: 5000 turns of 1 ms make about five seconds. Messages of
  // other kinds use up turns as well.
  for (int i = 0; i < 5000; ++i) {
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      // A quit ends the wait at once, so waiting for any other kind then fails instead of running
      // on.
      if (message.message == WM_QUIT) return wanted == WM_QUIT;
      DispatchMessageA(&message);
      if (message.message == wanted) return true;
    } else {
      SDL_Delay(1);
    }
  }
  return false;
}

// Clears the record before each test, so that its first entry is the test's own first message and
// not one left by the test before.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_received.clear();
    RegisterTestClass("Vortane Tessary");
  }
};

TEST_F(WindowTest, TestWindowHasItsClientSizeAndGetsCreateAndPaint) {
  RECT rect{50, 50, 650, 450};
  // The wanted client area is 600 by 400 (650 - 50 and 450 - 50). The call turns it into the outer
  // size to ask for, so it needs the same frame styles as the creation below.
  AdjustWindowRect(&rect, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0);
  HWND window =
      CreateWindowExA(0, "Vortane Tessary", "Vortane Tessary",
                      WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, rect.left, rect.top,
                      rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // WM_CREATE is delivered inside CreateWindowExA, so the record is filled before anything has
  // been pumped.
  ASSERT_FALSE(g_received.empty());
  EXPECT_EQ(g_received.front(), WM_CREATE);
  EXPECT_NE(GetSdlWindow(window), nullptr);
  RECT client;
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.right, 600);
  EXPECT_EQ(client.bottom, 400);
  EXPECT_TRUE(PumpUntil(WM_PAINT));
  EXPECT_TRUE(DestroyWindow(window));
  // DestroyWindow calls the procedure directly as well: no pumping lies between the call and this
  // check.
  EXPECT_EQ(g_received.back(), WM_DESTROY);
  EXPECT_FALSE(IsWindow(window));
}

// The pointer where another client of the server put it, on the desktop and
// in the window's client area.
TEST_F(WindowTest, ThePointerIsReadOnTheDesktopAndInTheClientArea) {
  HWND window = CreateWindowExA(0, "Vortane Tessary", "Pointer", WS_CAPTION | WS_VISIBLE, 120, 80, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  PumpUntil(WM_PAINT);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  // The window is at 120, 80 and measures 300 by 200. The first point becomes 10, 15 in the client
  // area, the second 299, 199, its last pixel, and the third lies outside and becomes -110, -70,
  // so negative results must survive.
  struct Case {
    int x, y;
  } cases[] = {{130, 95}, {419, 279}, {10, 10}};
  for (const Case& c : cases) {
    XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, c.x, c.y);
    // Waits until the server has handled the warp; otherwise the position could be read before the
    // pointer has moved.
    XSync(display, False);
    POINT point{};
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, c.x);
    EXPECT_EQ(point.y, c.y);
    // Converts the point in place, so the desktop position has to be checked before this call.
    ASSERT_TRUE(ScreenToClient(window, &point));
    EXPECT_EQ(point.x, c.x - 120);
    EXPECT_EQ(point.y, c.y - 80);
  }
  XCloseDisplay(display);
  POINT point{};
  EXPECT_FALSE(ScreenToClient(reinterpret_cast<HWND>(0x5), &point));
  DestroyWindow(window);
}

TEST_F(WindowTest, KeysButtonsTimersAndQuitArriveThroughThePump) {
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "Vortane Tessary", "Vortane Tessary", WS_POPUP | WS_VISIBLE, 0,
                                0, 320, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = SDL_GetWindowID(GetSdlWindow(window));
  key.key.keysym.sym = SDLK_SPACE;
  SDL_PushEvent(&key);
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.windowID = key.key.windowID;
  button.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&button);
  MSG message;
  WPARAM keyCode = 0;
  bool sawButton = false;
  // Messages are taken but not dispatched. The key was pushed before the button, so keyCode is set
  // by the time the button ends the loop.
  for (int i = 0; i < 1000 && !sawButton; ++i) {
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) continue;
    if (message.message == WM_KEYDOWN) keyCode = message.wParam;
    sawButton = message.message == WM_RBUTTONDOWN;
  }
  EXPECT_EQ(keyCode, VK_SPACE);
  EXPECT_TRUE(sawButton);
  // With no timer procedure the expiry comes as a WM_TIMER message. The call returns the id it was
  // given, and KillTimer needs the same window and id.
  EXPECT_EQ(SetTimer(window, 7, 5, nullptr), 7u);
  EXPECT_TRUE(PumpUntil(WM_TIMER));
  EXPECT_TRUE(KillTimer(window, 7));
  PostQuitMessage(0);
  EXPECT_TRUE(PumpUntil(WM_QUIT));
  DestroyWindow(window);
}

TEST_F(WindowTest, ATerminationSignalArrivesAsOneQuitMessage) {
  HWND window = CreateWindowExA(0, "Vortane Tessary", "Vortane Tessary", WS_POPUP | WS_VISIBLE, 0, 0, 320,
                                200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // Must come before raise, because the default action of SIGTERM ends the process.
  WatchTerminationSignals();
  EXPECT_FALSE(TerminationRequested());
  raise(SIGTERM);
  EXPECT_TRUE(TerminationRequested());
  EXPECT_TRUE(PumpUntil(WM_QUIT));
  MSG message;
  int quits = 0;
  // PumpUntil has already taken the one quit message, so a hundred more peeks must find none. The
  // message is looked at only after a successful peek, as it is not filled in otherwise.
  for (int i = 0; i < 100; ++i)
    quits += PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) && message.message == WM_QUIT;
  EXPECT_EQ(quits, 0);
  DestroyWindow(window);
}

TEST_F(WindowTest, SecondInstanceIsFoundByClassAndByTitle) {
  // The fixture has registered the class by now, so this shows that a class without a window is
  // not found.
  EXPECT_EQ(FindWindowA("Vortane Tessary", nullptr), nullptr);
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "Vortane Tessary", "Vortane Tessary", WS_POPUP | WS_VISIBLE, 0,
                                0, 64, 64, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(FindWindowA("Vortane Tessary", nullptr), window);
  EXPECT_EQ(FindWindowA(nullptr, "Vortane Tessary"), window);
  EXPECT_EQ(FindWindowA(nullptr, "Some other title"), nullptr);
  DestroyWindow(window);
  EXPECT_EQ(FindWindowA("Vortane Tessary", nullptr), nullptr);
}

TEST_F(WindowTest, WindowOfAnotherConnectionIsFoundByTitle) {
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  Window foreign = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 100, 80, 0, 0, 0);
  XStoreName(other, foreign, "Settings Caption");
  // The server must know the window and its title before the window layer, on its own connection,
  // searches for them.
  XSync(other, False);
  HWND found = FindWindowA(nullptr, "Settings Caption");
  // A window of another client is named by its X id, carried in the handle value.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(found), foreign);
  // When both class and title are given, both must match; here only the title does.
  EXPECT_EQ(FindWindowA("Vortane Tessary", "Settings Caption"), nullptr);
  Window untitled = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
  XSync(other, False);
  EXPECT_EQ(FindWindowA(nullptr, ""), nullptr);  // no title is not an empty title
  XDestroyWindow(other, untitled);
  XDestroyWindow(other, foreign);
  XCloseDisplay(other);
}

TEST_F(WindowTest, ChildOfAForeignWindowCoversItAndEndsWithIt) {
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  Window parent = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 152, 112, 0, 0, 0);
  XMapWindow(other, parent);
  XSync(other, False);
  HWND parentHandle = reinterpret_cast<HWND>(static_cast<uintptr_t>(parent));
  ASSERT_TRUE(IsWindow(parentHandle));
  RECT rect;
  ASSERT_TRUE(GetClientRect(parentHandle, &rect));
  EXPECT_EQ(rect.right, 152);
  EXPECT_EQ(rect.bottom, 112);
  HWND child = CreateWindowExA(0, "Vortane Tessary", "Vortane Tessary", WS_CHILD | WS_VISIBLE, 0, 0,
                               rect.right, rect.bottom, parentHandle, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  // A child of a foreign window has no SDL window behind it, just an X11 one.
  EXPECT_EQ(GetSdlWindow(child), nullptr);
  EXPECT_NE(GetX11Window(child), 0u);
  // The search by class leaves child windows out, so a child does not count as a running instance.
  EXPECT_EQ(FindWindowA("Vortane Tessary", nullptr), nullptr);
  // The server destroys subwindows along with their parent, so the child goes without a
  // DestroyWindow call. The window layer learns of it from events, hence the pumping below until
  // the handle is no longer valid.
  XDestroyWindow(other, parent);
  XSync(other, False);
  for (int i = 0; i < 5000 && IsWindow(child); ++i) {
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    SDL_Delay(1);
  }
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(g_received.back(), WM_DESTROY);
  XCloseDisplay(other);
}

TEST_F(WindowTest, HandleThatIsNoWindowIsRefused) {
  // The last value takes 40 bits while an X id fits in 32, so it must not pass by being cut short.
  // Zero is refused as well, since a WS_CHILD window needs a parent.
  const uintptr_t cases[] = {0, 1, 0x7fffff0, 0xffffffffffULL};
  for (uintptr_t value : cases) {
    HWND handle = reinterpret_cast<HWND>(value);
    EXPECT_FALSE(IsWindow(handle)) << value;
    EXPECT_EQ(CreateWindowExA(0, "Vortane Tessary", "x", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, handle, nullptr,
                              nullptr, nullptr),
              nullptr)
        << value;
  }
}

TEST_F(WindowTest, MonitorsListThePrimaryScreenFirst) {
  DISPLAY_DEVICEA device{};
  ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, &device, 0));
  EXPECT_TRUE(device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE);
  DEVMODEA mode{};
  ASSERT_TRUE(EnumDisplaySettingsA(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode));
  // The test needs a display of exactly 1280 by 1024.
  EXPECT_EQ(mode.dmPelsWidth, 1280u);
  EXPECT_EQ(mode.dmPelsHeight, 1024u);
  RECT screen{0, 0, 1280, 1024};
  // With MONITOR_DEFAULTTONULL a rectangle that touches no monitor gives null instead of the
  // nearest one.
  EXPECT_NE(MonitorFromRect(&screen, MONITOR_DEFAULTTONULL), nullptr);
  RECT outside{5000, 5000, 5100, 5100};
  EXPECT_EQ(MonitorFromRect(&outside, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  // One monitor is expected, so index 1 is already past the end of the list.
  EXPECT_FALSE(EnumDisplayDevicesA(nullptr, 1, &device, 0));
}

}  // namespace
