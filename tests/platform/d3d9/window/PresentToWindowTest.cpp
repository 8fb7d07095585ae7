// A device presenting into a real window on an X server: the window shows
// the whole presented frame scaled to its client area, as a windowed
// Direct3D 9 present with null rectangles does, whatever the back buffer's
// size, and again after the window was resized. A full-screen device takes
// its window over the whole screen, as Direct3D 9 takes its focus window.
#include <gtest/gtest.h>
// Xlib defines None, which gtest also names: gtest first.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/d3d9/D3D9.h"
#include "platform/window/NativeWindow.h"
#include "platform/window/Window.h"
#include "tests/support/WindowPixels.h"
#include "tests/support/device/LayerDevice.h"

namespace {

const D3DCOLOR kSky = 0xff2020e0, kGround = 0xffe02020, kColumn = 0xffffffff;
const char kClass[] = "Present Test";

LRESULT KeepOpen(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE || message == WM_DESTROY) return 1;
  return DefWindowProcA(window, message, wParam, lParam);
}

void DispatchWaiting() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Sky over the upper half, ground under it, and a column over the middle
// fifth of the width, from top to bottom.
void DrawFrame(IDirect3DDevice9* device, UINT width, UINT height) {
  D3DRECT ground = {0, LONG(height / 2), LONG(width), LONG(height)};
  D3DRECT column = {LONG(width * 2 / 5), 0, LONG(width * 3 / 5), LONG(height)};
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kSky, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->Clear(1, &ground, D3DCLEAR_TARGET, kGround, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->Clear(1, &column, D3DCLEAR_TARGET, kColumn, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

bool Near(uint32_t actual, uint32_t expected) {
  for (int shift = 0; shift < 24; shift += 8) {
    int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
    if (a - e > 40 || e - a > 40) return false;
  }
  return true;
}

// Empty when the grab shows the frame scaled over all of it; otherwise the
// first place that differs. Points near the pattern's edges are left out,
// where scaling filters.
std::string Mismatch(const test::WindowPixels& pixels, int width, int height) {
  if (pixels.width != width || pixels.height != height) {
    return "grabbed " + std::to_string(pixels.width) + " x " + std::to_string(pixels.height);
  }
  const double places[] = {0.03, 0.2, 0.35, 0.45, 0.55, 0.65, 0.8, 0.97};
  for (double fy : places) {
    for (double fx : places) {
      uint32_t expected = fx > 0.4 && fx < 0.6 ? kColumn : fy < 0.5 ? kSky : kGround;
      int x = int(fx * width), y = int(fy * height);
      uint32_t actual = pixels.At(x, y);
      if (!Near(actual, expected)) {
        char text[96];
        snprintf(text, sizeof text, "at (%d, %d): %08x, expected %08x", x, y, actual, expected);
        return text;
      }
    }
  }
  return "";
}

// Presents until the window, `windowWidth` x `windowHeight` on the server,
// shows the frame (the server may take a moment).
std::string PresentUntilShown(IDirect3DDevice9* device, HWND window, UINT width, UINT height, int windowWidth,
                              int windowHeight) {
  std::string mismatch;
  for (int attempt = 0; attempt < 40; ++attempt) {
    DispatchWaiting();
    DrawFrame(device, width, height);
    mismatch = Mismatch(test::GrabWindowPixels(GetX11Window(window)), windowWidth, windowHeight);
    if (mismatch.empty()) return mismatch;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return mismatch;
}

class PresentToWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = KeepOpen;
    windowClass.lpszClassName = kClass;
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
  }
  void TearDown() override {
    if (device_) device_->Release();
    if (window_) DestroyWindow(window_);
    if (d3d_) d3d_->Release();
  }

  // A captioned window with a client area of 600 x 400, like the test window.
  void OpenWindow() {
    window_ = CreateWindowExA(0, kClass, kClass, WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 50, 50, 600, 400,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    DispatchWaiting();
  }

  void CreateDevice(UINT width, UINT height, BOOL windowed) {
    D3DPRESENT_PARAMETERS parameters =
        test::TestPresentParameters(width, height, D3DPRESENT_INTERVAL_DEFAULT);
    parameters.Windowed = windowed;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                                 &device_),
              D3D_OK);
  }

  // The X server's screen, which a full-screen device's window covers.
  static RECT Screen() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return RECT{};
    RECT screen{0, 0, DisplayWidth(display, DefaultScreen(display)),
                DisplayHeight(display, DefaultScreen(display))};
    XCloseDisplay(display);
    return screen;
  }

  IDirect3D9* d3d_ = nullptr;
  HWND window_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
};

TEST_F(PresentToWindowTest, TheWindowShowsTheWholeFrameScaledToItsClientArea) {
  struct Case {
    UINT width, height;
    BOOL windowed;
  } cases[] = {
      {800, 600, FALSE}, {300, 200, FALSE}, {800, 600, TRUE}, {300, 200, TRUE}, {600, 400, FALSE},
  };
  const RECT screen = Screen();
  ASSERT_GT(screen.right, 600);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                 (c.windowed ? " windowed" : " full screen"));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(CreateDevice(c.width, c.height, c.windowed));
    // Windowed, the device leaves the window's place and size alone.
    const RECT expected = c.windowed ? RECT{50, 50, 650, 450} : screen;
    const int width = expected.right - expected.left, height = expected.bottom - expected.top;
    EXPECT_EQ(PresentUntilShown(device_, window_, c.width, c.height, width, height), "");
    RECT place = {};
    GetWindowRect(window_, &place);
    EXPECT_EQ(place.left, expected.left);
    EXPECT_EQ(place.top, expected.top);
    EXPECT_EQ(place.right, expected.right);
    EXPECT_EQ(place.bottom, expected.bottom);
    device_->Release();
    device_ = nullptr;
    DestroyWindow(window_);
    window_ = nullptr;
  }
}

TEST_F(PresentToWindowTest, AfterTheWindowIsResizedTheFrameFillsItsNewSize) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  ASSERT_NO_FATAL_FAILURE(CreateDevice(640, 480, FALSE));
  const RECT screen = Screen();
  ASSERT_EQ(PresentUntilShown(device_, window_, 640, 480, screen.right, screen.bottom), "");
  // As a window manager or the user would: from another connection.
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XResizeWindow(display, GetX11Window(window_), 900, 300);
  XSync(display, False);
  XCloseDisplay(display);
  EXPECT_EQ(PresentUntilShown(device_, window_, 640, 480, 900, 300), "");
  RECT client = {};
  GetClientRect(window_, &client);
  EXPECT_EQ(client.right, 900);
  EXPECT_EQ(client.bottom, 300);
}

}  // namespace
