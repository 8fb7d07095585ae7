// Device-independent bitmaps drawn into windows and dialogs: painting
// begins with a device context the size of the client area and ends by
// putting what was drawn on the screen. No X11 or GTK type here.
#pragma once

#include <cstdint>

#include "platform/window/Window.h"

struct DeviceContext;
typedef DeviceContext* HDC;

// The file layout of a DIB header: 40 bytes, as BMP files store it.
struct BITMAPINFOHEADER {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;  // negative: rows stored top to bottom
  uint16_t biPlanes;
  uint16_t biBitCount;  // 1, 4, 8, 24 or 32
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BMP files store a 40-byte header");

struct RGBQUAD {
  uint8_t rgbBlue;
  uint8_t rgbGreen;
  uint8_t rgbRed;
  uint8_t rgbReserved;
};

// The header followed by the palette (2^bit count entries below 24 bits).
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

const uint32_t BI_RGB = 0;
const UINT DIB_RGB_COLORS = 0;
const DWORD SRCCOPY = 0x00CC0020;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};

// A window's client area starts cleared to its black background; a dialog's
// starts clear, so only what is drawn covers its controls.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// Copies the source rectangle (from the picture's top-left corner) of the DIB
// into the destination rectangle, stretched (nearest pixel) and clipped to the
// context. Only uncompressed DIBs with DIB_RGB_COLORS and SRCCOPY; the number
// of source rows, or 0 when nothing could be drawn.
int StretchDIBits(HDC context, int destX, int destY, int destWidth, int destHeight, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD operation);
