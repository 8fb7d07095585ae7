/*
 * Turns a BMP held in memory or in a file into top-down pixels with a matching DIB header, and
 * stretches them onto a device context. Load finds the bytes, and LoadBytes checks the sizes in
 * the headers against them before copying. The new header and pixels are built in local vectors
 * and swapped into the members at the end, so Draw sees the former picture or the complete new
 * one.
 */
#include "engine/files/BitmapImage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system/System.h"

namespace {

const size_t kFileHeaderSize = 14;
const int kLargestSide = 32768;

// Put together byte by byte because the info header starts at offset 14, where a direct 32-bit
// read could be misaligned.
uint32_t ReadU32(const unsigned char* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint16_t ReadU16(const unsigned char* at) { return uint16_t(at[0] | at[1] << 8); }

void WriteU32(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

bool IsSupportedBitCount(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

}  // namespace

int BitmapImage::Load(const char* fileName, const unsigned char* memory, size_t size) {
  if (memory) return LoadBytes(memory, size);
  std::string file;
  if (!fileName || !ReadWholeFile(ResolvePath(fileName), &file)) return kOpenFailed;
  return LoadBytes(reinterpret_cast<const unsigned char*>(file.data()), file.size());
}

int BitmapImage::LoadBytes(const unsigned char* bytes, size_t size) {
  if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M') return kNotBitmap;
  if (size < kFileHeaderSize + kInfoHeaderSize) return kNotBitmap;
  const unsigned char* info = bytes + kFileHeaderSize;
  uint32_t infoSize = ReadU32(info);
  int32_t width = static_cast<int32_t>(ReadU32(info + 4));
  int32_t storedHeight = static_cast<int32_t>(ReadU32(info + 8));
  int bitCount = ReadU16(info + 14);
  uint32_t compression = ReadU32(info + 16);
  uint32_t colorsUsed = ReadU32(info + 32);
  if (infoSize < kInfoHeaderSize || !IsSupportedBitCount(bitCount) || compression != 0) return kNotBitmap;
  // These limits keep the negation below from overflowing, and a row of 32768 * 24 bits stays well
  // inside an int.
  if (width <= 0 || width > kLargestSide || storedHeight == 0 || storedHeight < -kLargestSide ||
      storedHeight > kLargestSide) {
    return kNotBitmap;
  }
  int height = storedHeight < 0 ? -storedHeight : storedHeight;
  int stride = RowStride(width, bitCount);
  size_t paletteEntries = bitCount == 24 ? 0 : size_t(1) << bitCount;
  // Zero, or a count above the table's size, stands for the full table. An 8-bit picture with 16
  // colors used copies 64 bytes, and its other 240 entries stay zero.
  size_t storedEntries = colorsUsed > 0 && colorsUsed < paletteEntries ? colorsUsed : paletteEntries;
  // The sums are 64-bit, so a header size or pixel offset near 4 GB cannot wrap around and pass
  // the check.
  uint64_t paletteStart = kFileHeaderSize + uint64_t(infoSize);
  uint64_t pixelOffset = ReadU32(bytes + 10);
  uint64_t pixelBytes = uint64_t(stride) * height;
  if (paletteStart + storedEntries * 4 > size || pixelOffset + pixelBytes > size) return kNotBitmap;

  std::vector<unsigned char> header(kInfoHeaderSize + paletteEntries * 4, 0);
  memcpy(header.data(), info, kInfoHeaderSize);
  // A longer source header is cut to 40 bytes, so its size field must say 40 for the palette to be
  // found right behind it.
  WriteU32(header.data(), kInfoHeaderSize);
  WriteU32(header.data() + 8, static_cast<uint32_t>(-height));
  memcpy(header.data() + kInfoHeaderSize, bytes + paletteStart, storedEntries * 4);
  std::vector<unsigned char> pixels(pixelBytes);
  for (int row = 0; row < height; ++row) {
    // Bottom-up files are flipped here: with height 3, row 0 comes from stored row 2.
    int source = storedHeight < 0 ? row : height - 1 - row;
    memcpy(pixels.data() + size_t(row) * stride, bytes + pixelOffset + size_t(source) * stride, stride);
  }

  Width = width;
  Height = height;
  BitCount = bitCount;
  Stride = stride;
  HeaderBlock.swap(header);
  Pixels.swap(pixels);
  Palette = paletteEntries ? HeaderBlock.data() + kInfoHeaderSize : nullptr;
  Loaded = true;
  return 0;
}

int BitmapImage::Draw(HDC context, int x, int y, int width, int height) const {
  if (!Loaded) return 0;
  if (width == -1) width = Width;
  if (height == -1) height = Height;
  const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(HeaderBlock.data());
  return StretchDIBits(context, x, y, width, height, 0, 0, Width, Height, Pixels.data(), info, DIB_RGB_COLORS,
                       SRCCOPY);
}
