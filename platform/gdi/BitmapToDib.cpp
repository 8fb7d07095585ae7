// Packed DIBs made from bitmaps, and the size of a DIB's colour table.
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiBitmap.h"

namespace {

// The 12-byte header of the older DIB form.
const uint32_t CoreHeaderSize = 12;
const uint16_t DibBitCount = 24;

bool IsPaletted(unsigned bitCount) { return bitCount == 1 || bitCount == 4 || bitCount == 8; }

uint32_t RowBytes(int width) { return (static_cast<uint32_t>(width) * DibBitCount + 31) / 32 * 4; }

}  // namespace

std::vector<uint8_t> BitmapToDib(HBITMAP bitmap) {
  if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) return {};
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof header;
  header.biWidth = bitmap->width;
  header.biHeight = bitmap->height;
  header.biPlanes = 1;
  header.biBitCount = DibBitCount;
  header.biCompression = BI_RGB;
  uint32_t rowBytes = RowBytes(bitmap->width);
  header.biSizeImage = rowBytes * static_cast<uint32_t>(bitmap->height);
  std::vector<uint8_t> dib(sizeof header + header.biSizeImage, 0);
  memcpy(dib.data(), &header, sizeof header);
  // Rows bottom to top, each pixel blue, green, red.
  for (int y = 0; y < bitmap->height; ++y) {
    uint8_t* row = dib.data() + sizeof header + static_cast<size_t>(bitmap->height - 1 - y) * rowBytes;
    const uint32_t* source = bitmap->pixels.data() + static_cast<size_t>(y) * bitmap->width;
    for (int x = 0; x < bitmap->width; ++x) {
      row[3 * x] = source[x] & 0xFF;
      row[3 * x + 1] = (source[x] >> 8) & 0xFF;
      row[3 * x + 2] = (source[x] >> 16) & 0xFF;
    }
  }
  return dib;
}

DWORD DibPaletteBytes(const void* header) {
  uint32_t size = 0;
  memcpy(&size, header, sizeof size);
  if (size == sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER info;
    memcpy(&info, header, sizeof info);
    if (info.biClrUsed) return info.biClrUsed * sizeof(RGBQUAD);
    return IsPaletted(info.biBitCount) ? (1u << info.biBitCount) * sizeof(RGBQUAD) : 0;
  }
  if (size == CoreHeaderSize) {
    uint16_t bitCount = 0;
    // The older header: size, width and height (16 bits each), planes, bit count.
    memcpy(&bitCount, static_cast<const uint8_t*>(header) + 10, sizeof bitCount);
    return IsPaletted(bitCount) ? (1u << bitCount) * 3 : 0;
  }
  return 0;
}
