#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/window/Window.h"
#include "platform/window/WindowTable.h"

// Each SDL display is one display device with one monitor; SDL lists the
// primary display first. Device names are "\\.\DISPLAY1", "\\.\DISPLAY2", ...
namespace {

const char kDevicePrefix[] = "\\\\.\\DISPLAY";

int DisplayCount() { return WindowTable::StartVideo() ? SDL_GetNumVideoDisplays() : 0; }

int DisplayFromName(const char* device) {
  if (!device || strncmp(device, kDevicePrefix, strlen(kDevicePrefix)) != 0) return -1;
  int number = atoi(device + strlen(kDevicePrefix));
  return number >= 1 && number <= DisplayCount() ? number - 1 : -1;
}

void CopyText(char* out, size_t size, const char* text) { snprintf(out, size, "%s", text ? text : ""); }

}  // namespace

int GetSystemMetrics(int index) {
  SDL_Rect bounds;
  if (DisplayCount() < 1 || SDL_GetDisplayBounds(0, &bounds) != 0) return 0;
  if (index == SM_CXSCREEN) return bounds.w;
  if (index == SM_CYSCREEN) return bounds.h;
  return 0;
}

BOOL EnumDisplayDevicesA(const char* device, DWORD index, DISPLAY_DEVICEA* result, DWORD) {
  if (!result) return 0;
  int display = device ? DisplayFromName(device) : static_cast<int>(index);
  if (display < 0 || display >= DisplayCount() || (device && index != 0)) return 0;
  char name[16];
  snprintf(name, sizeof(name), "%s%d", kDevicePrefix, display % 100 + 1);
  if (device) {
    snprintf(result->DeviceName, sizeof(result->DeviceName), "%s\\Monitor0", name);
  } else {
    CopyText(result->DeviceName, sizeof(result->DeviceName), name);
  }
  CopyText(result->DeviceString, sizeof(result->DeviceString), SDL_GetDisplayName(display));
  result->StateFlags =
      DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | (display == 0 ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0);
  return 1;
}

BOOL EnumDisplaySettingsA(const char* device, DWORD mode, DEVMODEA* result) {
  int display = DisplayFromName(device);
  SDL_Rect bounds;
  SDL_DisplayMode current;
  if (!result || mode != ENUM_CURRENT_SETTINGS || display < 0 ||
      SDL_GetDisplayBounds(display, &bounds) != 0 || SDL_GetCurrentDisplayMode(display, &current) != 0) {
    return 0;
  }
  result->dmPosition = POINT{bounds.x, bounds.y};
  result->dmBitsPerPel = SDL_BITSPERPIXEL(current.format) > 16 ? 32 : 16;
  result->dmPelsWidth = bounds.w;
  result->dmPelsHeight = bounds.h;
  return 1;
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD) {
  if (!rect) return nullptr;
  SDL_Rect area{static_cast<int>(rect->left), static_cast<int>(rect->top),
                static_cast<int>(rect->right - rect->left), static_cast<int>(rect->bottom - rect->top)};
  for (int display = 0; display < DisplayCount(); ++display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_HasIntersection(&area, &bounds)) {
      return reinterpret_cast<HMONITOR>(static_cast<intptr_t>(display + 1));
    }
  }
  return nullptr;
}
