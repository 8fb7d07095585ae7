// Device-independent bitmaps drawn into windows and dialogs: painting
// begins with a device context the size of the client area and ends by
// putting what was drawn on the screen. No X11 or GTK type here.
#pragma once

#include <cstdint>
#include <vector>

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

// ---- Bitmaps ------------------------------------------------------------------
// A picture in the screen's own layout: one plane of 32-bit pixels.
struct GdiBitmap;
typedef GdiBitmap* HBITMAP;

// The primary screen area of the desktop as the X server shows it, from its
// top-left corner; null without a display or when it cannot be read.
HBITMAP CaptureDesktopBitmap();
// One plane of 32 bits per pixel only (XRGB, rows top to bottom); null for
// anything else or a size of 0.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
BOOL DeleteObject(HBITMAP bitmap);
// A packed DIB of the bitmap as GetDIBits gives it: the 40-byte header
// (24 bits per pixel, bottom-up, image size set), no palette, rows padded to
// 4 bytes. Empty for a null bitmap.
std::vector<uint8_t> BitmapToDib(HBITMAP bitmap);
// The size of the colour table that follows a DIB header of 40 bytes
// (biClrUsed entries when set, else 2, 16 or 256 for 1, 4 or 8 bits) or of
// the older 12-byte form (3-byte entries); 0 for other headers and depths.
DWORD DibPaletteBytes(const void* header);
