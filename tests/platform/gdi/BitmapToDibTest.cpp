/*
 * Checks, byte by byte, the packed DIB made from a 32-bit bitmap, and the palette size worked out
 * from a raw header. Such a DIB is one block of header, palette and rows, so the palette's size
 * decides where the pixels start.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace {

// Copies the header out instead of casting the bytes; the block must hold at least 40 of them, so
// its size is asserted first.
BITMAPINFOHEADER HeaderOf(const std::vector<uint8_t>& dib) {
  BITMAPINFOHEADER header;
  memcpy(&header, dib.data(), sizeof header);
  return header;
}

TEST(BitmapToDib, RowsGoBottomUpInBlueGreenRedPaddedToFourBytes) {
  // Three pixels a row (9 bytes, padded to 12), two rows.
  const uint32_t pixels[6] = {0x00112233, 0x00445566, 0x00778899, 0x00AABBCC, 0x00DDEEFF, 0x00010203};
  HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, pixels);
  ASSERT_NE(bitmap, nullptr);
  std::vector<uint8_t> dib = BitmapToDib(bitmap);
  DeleteObject(bitmap);
  ASSERT_EQ(dib.size(), 40u + 24u);
  BITMAPINFOHEADER header = HeaderOf(dib);
  EXPECT_EQ(header.biSize, 40u);
  EXPECT_EQ(header.biWidth, 3);
  EXPECT_EQ(header.biHeight, 2);
  EXPECT_EQ(header.biPlanes, 1);
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_EQ(header.biCompression, BI_RGB);
  EXPECT_EQ(header.biSizeImage, 24u);
  EXPECT_EQ(DibPaletteBytes(dib.data()), 0u);
  // The bottom source row comes first: 0x00AABBCC turns into CC BB AA, and three zeros fill each
  // row up to 12 bytes.
  const std::vector<uint8_t> rows = {0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01, 0, 0, 0,
                                     0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 40, dib.end()), rows);
}

// CreateBitmap wants a non-zero size, one plane, 32 bits and pixels; each call breaks one of
// these.
TEST(BitmapToDib, OnlyBitmapsOfSomethingAreMade) {
  const uint32_t pixel = 0;
  EXPECT_TRUE(BitmapToDib(nullptr).empty());
  EXPECT_EQ(CreateBitmap(0, 1, 1, 32, &pixel), nullptr);
  EXPECT_EQ(CreateBitmap(1, 1, 1, 24, &pixel), nullptr);
  EXPECT_EQ(CreateBitmap(1, 1, 2, 32, &pixel), nullptr);
  EXPECT_EQ(CreateBitmap(1, 1, 1, 32, nullptr), nullptr);
  EXPECT_EQ(DeleteObject(nullptr), 0);
}

TEST(DibPaletteBytes, FollowsTheHeaderFormAndDepth) {
  struct Case {
    uint32_t size;
    uint16_t bitCount;
    uint32_t used;
    DWORD bytes;
  };
  // A 40-byte header has 4-byte entries, a 12-byte one 3-byte entries: at 8 bits that is 256 * 4 =
  // 1024 against 256 * 3 = 768. A non-zero used count replaces the full table, so 10 entries take
  // 40 bytes.
  const Case cases[] = {{40, 1, 0, 8},   {40, 4, 0, 64}, {40, 8, 0, 1024}, {40, 8, 10, 40},
                        {40, 24, 0, 0},  {40, 32, 0, 0}, {12, 1, 0, 6},    {12, 4, 0, 48},
                        {12, 8, 0, 768}, {12, 24, 0, 0}, {108, 8, 0, 0}};
  for (const Case& c : cases) {
    uint8_t header[40] = {};
    memcpy(header, &c.size, 4);
    if (c.size == 40) {
      memcpy(header + 14, &c.bitCount, 2);
      memcpy(header + 32, &c.used, 4);
    } else {
      memcpy(header + 10, &c.bitCount, 2);
    }
    EXPECT_EQ(DibPaletteBytes(header), c.bytes) << c.size << " bytes, " << c.bitCount << " bits";
  }
}

}  // namespace
