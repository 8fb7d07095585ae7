/*
 * Finds the displays and opens the windows for the current mode: a child of parentWindow for the
 * preview, a topmost popup on each attached monitor for the run, a framed window for the test.
 * EnumerateMonitors has to fill the monitor records before CreateSaverWindows is called in run
 * mode. Messages of all these windows go through SaverWndProc to the one g_SaverApp object.
 */
#include <cstdio>
#include <cstring>

#include "engine/files/LogFile.h"
#include "saver/SaverApp.h"

namespace {

const char kWindowClass[] = "Vortane Tessary";
const int kIconResource = 224;
const int kTestLeft = 50, kTestTop = 50, kTestWidth = 600, kTestHeight = 400;
const DWORD kTestStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// WM_CREATE already arrives while CreateWindowExA is running, so g_SaverApp and its mode must be
// set by then for the preview picture to load.
LRESULT SaverWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_SaverApp) return DefWindowProcA(window, message, wParam, lParam);
  return g_SaverApp->HandleWindowMessage(window, message, wParam, lParam);
}

// monitor stays null for a device that is detached or has no current mode, and CreateRunWindows
// skips such a record. dmPosition is the place on the desktop: at x 1920 with a width of 1280 the
// rectangle runs to 3200.
void FillRecord(MonitorRecord* record, const DISPLAY_DEVICEA& device) {
  memset(record, 0, sizeof(*record));
  snprintf(record->deviceDescription, sizeof(record->deviceDescription), "%s", device.DeviceString);
  DISPLAY_DEVICEA monitor{};
  monitor.cb = sizeof(monitor);
  if (EnumDisplayDevicesA(device.DeviceName, 0, &monitor, 0)) {
    snprintf(record->monitorDescription, sizeof(record->monitorDescription), "%s", monitor.DeviceString);
  }
  if (!(device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)) return;
  DEVMODEA settings{};
  settings.dmSize = sizeof(settings);
  if (!EnumDisplaySettingsA(device.DeviceName, ENUM_CURRENT_SETTINGS, &settings)) return;
  bool primary = (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0;
  record->rect.left = primary ? 0 : settings.dmPosition.x;
  record->rect.top = primary ? 0 : settings.dmPosition.y;
  record->rect.right = record->rect.left + static_cast<LONG>(settings.dmPelsWidth);
  record->rect.bottom = record->rect.top + static_cast<LONG>(settings.dmPelsHeight);
  record->monitor = MonitorFromRect(&record->rect, MONITOR_DEFAULTTONULL);
}

}  // namespace

void SaverApp::EnumerateMonitors() {
  monitorCount = 0;
  DISPLAY_DEVICEA device{};
  device.cb = sizeof(device);
  // index walks the devices and monitorCount the kept records, so a skipped mirroring driver
  // leaves no gap in monitors.
  for (DWORD index = 0; monitorCount < MaxMonitors && EnumDisplayDevicesA(nullptr, index, &device, 0);
       ++index) {
    if (device.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) continue;
    FillRecord(&monitors[monitorCount], device);
    ++monitorCount;
  }
}

HRESULT SaverApp::CreateSaverWindows() {
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = SaverWndProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, kIconResource);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetStockObject(BLACK_BRUSH);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassA(&windowClass);
  if (mode == ModePreview) mainWindow = CreatePreviewWindow();
  if (mode == ModeRun && CreateRunWindows() < 0) return E_FAIL;
  if (mode == ModeTest) mainWindow = CreateTestWindow();
  // Also catches a run with no usable monitor, where CreateRunWindows returns 0 without having set
  // mainWindow.
  if (!mainWindow) return E_FAIL;
  ShowCursor(0);
  return 0;
}

// A parent that is no window (a stale or made-up number) gets no preview.
HWND SaverApp::CreatePreviewWindow() {
  RECT rect;
  if (!IsWindow(parentWindow) || !GetClientRect(parentWindow, &rect)) return nullptr;
  AdjustWindowRect(&rect, WS_CHILD, 0);
  return CreateWindowExA(0, kWindowClass, kWindowClass, WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, parentWindow, nullptr, instance,
                         nullptr);
}

HRESULT SaverApp::CreateRunWindows() {
  for (int i = 0; i < monitorCount; ++i) {
    MonitorRecord& record = monitors[i];
    if (!record.monitor) continue;
    record.window =
        CreateWindowExA(WS_EX_TOPMOST, kWindowClass, kWindowClass, WS_POPUP | WS_VISIBLE, record.rect.left,
                        record.rect.top, record.rect.right - record.rect.left,
                        record.rect.bottom - record.rect.top, mainWindow, nullptr, instance, nullptr);
    if (!record.window) return E_FAIL;
    // The first window becomes the main one and is passed as owner to the later popups, so
    // destroying it destroys them too.
    if (!mainWindow) mainWindow = record.window;
  }
  return 0;
}

HWND SaverApp::CreateTestWindow() {
  RECT rect{kTestLeft, kTestTop, kTestLeft + kTestWidth, kTestTop + kTestHeight};
  // Grows the rectangle by the frame and caption, so that the client area comes out at 600 by 400.
  AdjustWindowRect(&rect, kTestStyle, 0);
  return CreateWindowExA(0, kWindowClass, kWindowClass, kTestStyle | WS_VISIBLE, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
}
