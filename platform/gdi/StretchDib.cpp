/*
 * Draws a rectangle of an uncompressed bitmap onto a device context, scaled by taking one source
 * pixel for each destination pixel, without blending. StretchDIBits wraps the caller's header,
 * palette and bits in a reader that copies none of them, then walks the destination and asks the
 * reader for colours. Supported() has to hold before Pixel() is called, and Pixel() checks no
 * range, so the drawing loop skips source positions outside the picture.
 */
#include <cstdlib>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"

namespace {

// One source pixel as opaque ARGB; (x, y) from the picture's top-left corner.
class DibReader {
 public:
  explicit DibReader(const BITMAPINFO* info, const void* bits)
      : header_(info->bmiHeader),
        palette_(info->bmiColors),
        bits_(static_cast<const uint8_t*>(bits)),
        width_(header_.biWidth),
        height_(std::abs(header_.biHeight)),
        stride_((static_cast<int64_t>(header_.biWidth) * header_.biBitCount + 31) / 32 * 4) {}

  bool Supported() const {
    int bpp = header_.biBitCount;
    bool knownDepth = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32;
    return knownDepth && header_.biCompression == BI_RGB && width_ > 0 && height_ > 0 && bits_;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

  uint32_t Pixel(int x, int y) const {
    // A positive height means the bottom row is stored first: with height 10, y 0 reads row 9.
    int row = header_.biHeight < 0 ? y : height_ - 1 - y;
    const uint8_t* line = bits_ + static_cast<int64_t>(row) * stride_;
    switch (header_.biBitCount) {
      case 32:
      case 24: {
        const uint8_t* p = line + static_cast<int64_t>(x) * (header_.biBitCount / 8);
        // The bytes lie blue, green, red; a 32-bit pixel's fourth byte is ignored and alpha is set
        // to opaque.
        return 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
      }
      case 8:
        return Colour(line[x]);
      case 4:
        // The left pixel of a pair is in the high four bits: x 3 reads the low half of byte 1.
        return Colour((line[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F);
      default:
        // The leftmost pixel is the top bit: x 10 reads byte 1 shifted right by 5.
        return Colour((line[x / 8] >> (7 - x % 8)) & 0x01);
    }
  }

 private:
  uint32_t Colour(int index) const {
    const RGBQUAD& entry = palette_[index];
    return 0xFF000000u | (entry.rgbRed << 16) | (entry.rgbGreen << 8) | entry.rgbBlue;
  }

  // Declared first because the width, height and stride are initialised from it.
  const BITMAPINFOHEADER& header_;
  const RGBQUAD* palette_;
  const uint8_t* bits_;
  int width_;
  int height_;
  // Bytes per row, padded to a multiple of four: five 24-bit pixels are 120 bits, and (120 + 31) /
  // 32 * 4 gives 16.
  int64_t stride_;
};

}  // namespace

int StretchDIBits(HDC context, int destX, int destY, int destWidth, int destHeight, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD operation) {
  if (!context || !info || usage != DIB_RGB_COLORS || operation != SRCCOPY) return 0;
  DibReader source(info, bits);
  if (!source.Supported() || destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
    return 0;
  for (int y = 0; y < destHeight; ++y) {
    // The product is taken in 64 bits so that large sizes cannot overflow it. Two rows stretched
    // to five read rows 0, 0, 0, 1, 1.
    int sy = sourceY + static_cast<int>(static_cast<int64_t>(y) * sourceHeight / destHeight);
    if (sy < 0 || sy >= source.Height() || destY + y < 0 || destY + y >= context->height) continue;
    for (int x = 0; x < destWidth; ++x) {
      int sx = sourceX + static_cast<int>(static_cast<int64_t>(x) * sourceWidth / destWidth);
      if (sx >= 0 && sx < source.Width()) context->Put(destX + x, destY + y, source.Pixel(sx, sy));
    }
  }
  return sourceHeight;
}
