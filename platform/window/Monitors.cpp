/*
 * Answers the monitor queries from one list that is rebuilt on each call, so a changed display
 * layout shows up at once. The list comes from SDL, or from the test hook while that holds
 * entries. A display's position in the list is its identity: position 0 is named DISPLAY1 and gets
 * monitor handle 1. Queries by device name turn the name back into a position first.
 */
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/window/NativeWindow.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTable.h"

// Each display is one display device with one monitor; SDL lists the primary
// display first. Device names are "\\.\DISPLAY1", "\\.\DISPLAY2", ...
namespace {

const char kDevicePrefix[] = "\\\\.\\DISPLAY";

std::vector<DisplayDeviceForTest>& TestDisplays() {
  static std::vector<DisplayDeviceForTest> displays;
  return displays;
}

// A failed video start gives an empty list, which the callers report as 0, false or null. A
// display whose bounds SDL can't read is left out, and the ones after it move up a position.
std::vector<DisplayDeviceForTest> Displays() {
  if (!TestDisplays().empty()) return TestDisplays();
  std::vector<DisplayDeviceForTest> displays;
  int count = WindowTable::StartVideo() ? SDL_GetNumVideoDisplays() : 0;
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    const char* name = SDL_GetDisplayName(i);
    DWORD flags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | (i == 0 ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0);
    // Right and bottom are exclusive: a 1920 wide display at x 1920 spans 1920 to 3840.
    displays.push_back(DisplayDeviceForTest{
        name ? name : "", flags, RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h}});
  }
  return displays;
}

// Gives the list position, or -1 for a null, foreign or out-of-range name. atoi stops at the first
// non-digit, so both "\\.\DISPLAY2" and "\\.\DISPLAY2\Monitor0" give 1; a missing number reads as
// 0 and gives -1.
int DisplayFromName(const char* device, int count) {
  if (!device || strncmp(device, kDevicePrefix, strlen(kDevicePrefix)) != 0) return -1;
  int number = atoi(device + strlen(kDevicePrefix));
  return number >= 1 && number <= count ? number - 1 : -1;
}

bool Attached(const DisplayDeviceForTest& display) {
  return (display.flags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) != 0;
}

void CopyText(char* out, size_t size, const char* text) { snprintf(out, size, "%s", text ? text : ""); }

}  // namespace

void SetDisplayDevicesForTest(const std::vector<DisplayDeviceForTest>& displays) {
  TestDisplays() = displays;
}

int GetSystemMetrics(int index) {
  std::vector<DisplayDeviceForTest> displays = Displays();
  if (displays.empty()) return 0;
  const RECT& bounds = displays.front().bounds;
  if (index == SM_CXSCREEN) return bounds.right - bounds.left;
  if (index == SM_CYSCREEN) return bounds.bottom - bounds.top;
  return 0;
}

BOOL EnumDisplayDevicesA(const char* device, DWORD index, DISPLAY_DEVICEA* result, DWORD) {
  std::vector<DisplayDeviceForTest> displays = Displays();
  int count = static_cast<int>(displays.size());
  int display = device ? DisplayFromName(device, count) : static_cast<int>(index);
  // Each adapter has exactly one monitor, so with a device name only index 0 succeeds.
  if (!result || display < 0 || display >= count || (device && index != 0)) return 0;
  // The prefix takes 11 characters and the number at most 3 (the remainder keeps it within 1 to
  // 100), so 15 bytes with the terminator fit.
  char name[16];
  snprintf(name, sizeof(name), "%s%d", kDevicePrefix, display % 100 + 1);
  if (device) {
    snprintf(result->DeviceName, sizeof(result->DeviceName), "%s\\Monitor0", name);
  } else {
    CopyText(result->DeviceName, sizeof(result->DeviceName), name);
  }
  CopyText(result->DeviceString, sizeof(result->DeviceString), displays[display].description.c_str());
  result->StateFlags = displays[display].flags;
  return 1;
}

BOOL EnumDisplaySettingsA(const char* device, DWORD mode, DEVMODEA* result) {
  std::vector<DisplayDeviceForTest> displays = Displays();
  int display = DisplayFromName(device, static_cast<int>(displays.size()));
  // The position is checked before it indexes the list; a null device name has already become -1.
  if (!result || mode != ENUM_CURRENT_SETTINGS || display < 0 || !Attached(displays[display])) return 0;
  const RECT& bounds = displays[display].bounds;
  result->dmPosition = POINT{bounds.left, bounds.top};
  result->dmBitsPerPel = 32;
  result->dmPelsWidth = bounds.right - bounds.left;
  result->dmPelsHeight = bounds.bottom - bounds.top;
  return 1;
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD) {
  if (!rect) return nullptr;
  std::vector<DisplayDeviceForTest> displays = Displays();
  for (size_t i = 0; i < displays.size(); ++i) {
    const RECT& b = displays[i].bounds;
    // Edges that merely touch don't overlap. The first attached display that overlaps wins, not
    // the one with the largest share: x 1900 to 2000 across two 1920 wide displays gives the left
    // one if it is listed first.
    bool overlaps =
        rect->left < b.right && b.left < rect->right && rect->top < b.bottom && b.top < rect->bottom;
    if (Attached(displays[i]) && overlaps) return reinterpret_cast<HMONITOR>(static_cast<intptr_t>(i + 1));
  }
  return nullptr;
}
