// A BMP picture kept for drawing into the configuration dialog and the
// preview window: 1-, 4-, 8- and 24-bit uncompressed pictures, rows kept top
// to bottom, with the DIB header (height negated) and palette beside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/Gdi.h"

class BitmapImage {
 public:
  static constexpr int kOpenFailed = static_cast<int>(0x80004005);
  static constexpr int kNotBitmap = 2;
  static constexpr size_t kInfoHeaderSize = 40;

  // From `memory` (size bytes, the caller keeps it) when given, else from the
  // file. 0 when loaded; kOpenFailed when the file cannot be read; kNotBitmap
  // for anything but a sound picture of a supported kind. A failed load
  // leaves the image as it was.
  int Load(const char* fileName, const unsigned char* memory, size_t size);

  // StretchDIBits of the whole picture into the rectangle; a width or height
  // of -1 takes the picture's own. Nothing (0) unless loaded.
  int Draw(HDC context, int x, int y, int width, int height) const;

  static int RowStride(int width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

  int Width = 0;
  int Height = 0;
  int BitCount = 0;
  std::vector<unsigned char> Pixels;
  // Into HeaderBlock, right behind the info header; null for 24-bit pictures.
  const unsigned char* Palette = nullptr;
  int Stride = 0;
  // The 40-byte info header (height negated: top-down), then the palette.
  std::vector<unsigned char> HeaderBlock;
  bool Loaded = false;

 private:
  int LoadBytes(const unsigned char* bytes, size_t size);
};
