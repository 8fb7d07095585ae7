/*
 * Builds BMP files in memory and checks how BitmapImage parses, stores and draws them. MakeBmp
 * gives each stored row its own byte value, so a test can tell from one pixel byte which row ended
 * up where. Most tests go through LoadFromMemory, one loads from disk, and the last draws into a
 * DeviceContext whose pixels are read back directly. Loads that fail are also run on an image that
 * already holds a picture, which must survive.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/files/BitmapImage.h"
#include "platform/gdi/DeviceContext.h"
#include "tests/support/TestSupport.h"

namespace {

// Overwrites count bytes in place, low byte first, as BMP fields are stored. The range must
// already lie inside the string, or replace would change its length or throw.
void PutBytes(std::string& out, size_t at, uint32_t value, size_t count) {
  std::string bytes;
  for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i));
  out.replace(at, count, bytes);
}

void PutU32(std::string& out, size_t at, uint32_t value) { PutBytes(out, at, value, 4); }

void PutU16(std::string& out, size_t at, uint16_t value) { PutBytes(out, at, value, 2); }

// A BMP whose row r (as stored) is filled with the byte r + 1, palette entry
// i being (i, i, i, 0).
std::string MakeBmp(int width, int height, int bitCount, int paletteEntries = -1) {
  // By default a 24-bit picture gets no palette and the others get a full one, such as 16 entries
  // for 4 bits.
  if (paletteEntries < 0) paletteEntries = bitCount == 24 ? 0 : 1 << bitCount;
  int stride = BitmapImage::RowStride(width, bitCount);
  int rows = height < 0 ? -height : height;
  // The palette follows 14 bytes of file header and 40 of info header. A 3x3 picture at 24 bits
  // has no palette and 12-byte rows, so it takes 54 + 36 = 90 bytes.
  size_t offset = 54 + size_t(paletteEntries) * 4;
  std::string bmp(offset + size_t(stride) * rows, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutU32(bmp, 2, static_cast<uint32_t>(bmp.size()));
  PutU32(bmp, 10, static_cast<uint32_t>(offset));
  PutU32(bmp, 14, 40);
  PutU32(bmp, 18, static_cast<uint32_t>(width));
  PutU32(bmp, 22, static_cast<uint32_t>(height));
  PutU16(bmp, 26, 1);
  PutU16(bmp, 28, static_cast<uint16_t>(bitCount));
  // The color count is written only for a shortened palette; the zero left there otherwise stands
  // for the full number of entries.
  if (bitCount != 24 && paletteEntries != (1 << bitCount))
    PutU32(bmp, 46, static_cast<uint32_t>(paletteEntries));
  for (int i = 0; i < paletteEntries; ++i) PutU32(bmp, 54 + i * 4, uint32_t(i) * 0x010101);
  for (int r = 0; r < rows; ++r)
    bmp.replace(offset + size_t(r) * stride, stride, stride, static_cast<char>(r + 1));
  return bmp;
}

// The null path makes Load take the bytes from memory.
int LoadFromMemory(BitmapImage& image, const std::string& bmp) {
  return image.Load(nullptr, reinterpret_cast<const unsigned char*>(bmp.data()), bmp.size());
}

int32_t StoredHeight(const BitmapImage& image) {
  int32_t height;
  // The height sits 8 bytes into the info header. Copying it avoids reading an int through a byte
  // pointer that may not be aligned for it.
  memcpy(&height, image.HeaderBlock.data() + 8, 4);
  return height;
}

TEST(BitmapImage, StrideIsTheDibRowSize) {
  // Rows are padded to whole 4-byte units: 33 pixels of 1 bit need two units, so 8 bytes, and 3
  // pixels of 24 bits need 72 bits, so 12 bytes.
  struct Case {
    int width;
    int bitCount;
    int stride;
  } cases[] = {{3, 24, 12}, {33, 1, 8}, {32, 1, 4}, {1, 4, 4}, {9, 4, 8}, {5, 8, 8}, {4, 24, 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(BitmapImage::RowStride(c.width, c.bitCount), c.stride) << c.width << "x" << c.bitCount;
    BitmapImage image;
    ASSERT_EQ(LoadFromMemory(image, MakeBmp(c.width, 2, c.bitCount)), 0);
    EXPECT_EQ(image.Stride, c.stride);
    EXPECT_EQ(image.Pixels.size(), size_t(c.stride) * 2);
  }
}

TEST(BitmapImage, RowsEndUpTopDownWithTheHeightNegated) {
  struct Case {
    int height;
    // A positive height means that the file stores the bottom row first, so the top row in memory
    // is the third stored one, filled with 3. With a negative height the first stored row is
    // already the top one. The last row then holds 4 minus this value.
    unsigned char firstRow;
  } cases[] = {{3, 3}, {-3, 1}};
  for (const Case& c : cases) {
    BitmapImage image;
    ASSERT_EQ(LoadFromMemory(image, MakeBmp(3, c.height, 24)), 0);
    EXPECT_TRUE(image.Loaded);
    EXPECT_EQ(image.Width, 3);
    EXPECT_EQ(image.Height, 3);
    EXPECT_EQ(image.BitCount, 24);
    EXPECT_EQ(image.Pixels[0], c.firstRow) << c.height;
    EXPECT_EQ(image.Pixels[2 * image.Stride], 4 - c.firstRow) << c.height;
    EXPECT_EQ(StoredHeight(image), -3);
    EXPECT_EQ(image.Palette, nullptr);
    EXPECT_EQ(image.HeaderBlock.size(), 40u);
  }
}

TEST(BitmapImage, PalettesAreKeptBehindTheHeader) {
  struct Case {
    int bitCount;
    // The case of 8 bits with 20 entries has a palette shorter than the pixel format allows. The
    // image still keeps room for 256 entries, with entry 19 taken from the file and entry 20 zero.
    int storedEntries;
  } cases[] = {{1, 2}, {4, 16}, {8, 256}, {8, 20}};
  for (const Case& c : cases) {
    BitmapImage image;
    ASSERT_EQ(LoadFromMemory(image, MakeBmp(8, 2, c.bitCount, c.storedEntries)), 0) << c.bitCount;
    size_t entries = size_t(1) << c.bitCount;
    ASSERT_EQ(image.HeaderBlock.size(), 40 + entries * 4);
    EXPECT_EQ(image.Palette, image.HeaderBlock.data() + 40);
    EXPECT_EQ(image.Palette[(c.storedEntries - 1) * 4], static_cast<unsigned char>(c.storedEntries - 1));
    if (c.storedEntries < static_cast<int>(entries)) {
      EXPECT_EQ(image.Palette[c.storedEntries * 4], 0);
    }
    // The height is positive, so the second stored row, filled with 2, comes out on top.
    EXPECT_EQ(image.Pixels[0], 2);
  }
}

TEST(BitmapImage, UnsupportedAndMalformedPicturesLeaveTheImageAsItWas) {
  std::string good = MakeBmp(4, 4, 8);
  // Takes the picture by value, so each case changes a copy of the good one. A width of 2 is for
  // the 16-bit fields, such as the bit count at 28.
  auto with = [](std::string bmp, size_t at, uint32_t value, int width = 4) {
    if (width == 2) {
      PutU16(bmp, at, static_cast<uint16_t>(value));
    } else {
      PutU32(bmp, at, value);
    }
    return bmp;
  };
  struct Case {
    const char* what;
    std::string bmp;
  } cases[] = {
      {"not BM", "PM" + good.substr(2)},
      {"too short", good.substr(0, 30)},
      {"16-bit", with(good, 28, 16, 2)},
      {"32-bit", with(good, 28, 32, 2)},
      {"2-bit", with(good, 28, 2, 2)},
      {"compressed", with(good, 30, 1)},
      {"small info header", with(good, 14, 12)},
      {"zero width", with(good, 18, 0)},
      {"negative width", with(good, 18, 0xFFFFFFFF)},
      {"zero height", with(good, 22, 0)},
      {"most negative height", with(good, 22, 0x80000000)},
      {"pixels past the end", good.substr(0, good.size() - 1)},
      {"pixel offset past the end", with(good, 10, 0xFFFFFFF0)},
      {"palette past the end", good.substr(0, 54 + 100)},
      {"huge picture", with(with(good, 18, 30000), 22, 30000)},
  };
  for (const Case& c : cases) {
    BitmapImage fresh;
    EXPECT_EQ(LoadFromMemory(fresh, c.bmp), BitmapImage::kNotBitmap) << c.what;
    EXPECT_FALSE(fresh.Loaded) << c.what;
    BitmapImage loaded;
    // The picture already loaded differs from the good one in width and bit count, so a partly
    // applied header would show up in the checks below.
    ASSERT_EQ(LoadFromMemory(loaded, MakeBmp(3, 3, 24)), 0);
    EXPECT_EQ(LoadFromMemory(loaded, c.bmp), BitmapImage::kNotBitmap) << c.what;
    EXPECT_TRUE(loaded.Loaded);
    EXPECT_EQ(loaded.BitCount, 24) << c.what;
    EXPECT_EQ(loaded.Width, 3) << c.what;
  }
}

TEST(BitmapImage, LoadsFromAFileOrFailsToOpen) {
  std::string path = test::TempFolder() + "/Logo.bmp";
  test::WriteFile(path, MakeBmp(5, -2, 4));
  BitmapImage image;
  ASSERT_EQ(image.Load(path.c_str(), nullptr, 0), 0);
  EXPECT_EQ(image.Width, 5);
  EXPECT_EQ(image.BitCount, 4);
  BitmapImage missing;
  // A file that cannot be opened has its own error code, apart from the one for bad content.
  EXPECT_EQ(missing.Load((path + ".absent").c_str(), nullptr, 0), BitmapImage::kOpenFailed);
  EXPECT_FALSE(missing.Loaded);
}

}  // namespace

namespace {

// Pixels lie row by row from the top without padding, unlike the rows of a BMP.
uint32_t PixelAt(const DeviceContext& context, int x, int y) {
  return context.pixels[size_t(y) * context.width + x];
}

TEST(BitmapImage, DrawsTheWholePictureIntoTheRectangle) {
  // 2x2, 24-bit, top-down: red, green / blue, white (BGR in the file).
  std::string bmp = MakeBmp(2, -2, 24);
  const unsigned char rows[2][6] = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}};
  // Two pixels take 6 bytes, but rows are 8 bytes apart, so the padding is left alone.
  for (int r = 0; r < 2; ++r) bmp.replace(54 + size_t(r) * 8, 6, reinterpret_cast<const char*>(rows[r]), 6);
  BitmapImage image;
  ASSERT_EQ(LoadFromMemory(image, bmp), 0);
  DeviceContext context;
  context.width = 6;
  context.height = 6;
  context.pixels.assign(36, 0);
  // With -1 for both sizes the picture is drawn at its own 2x2 size, covering (1,1) to (2,2). The
  // comparisons mask out the top byte, which the test leaves open.
  EXPECT_GT(image.Draw(&context, 1, 1, -1, -1), 0);
  EXPECT_EQ(PixelAt(context, 1, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(PixelAt(context, 2, 1) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(PixelAt(context, 1, 2) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(PixelAt(context, 2, 2) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(PixelAt(context, 0, 0), 0u);
  context.pixels.assign(36, 0);
  EXPECT_GT(image.Draw(&context, 0, 0, 4, 4), 0);
  // Stretched to 4x4, the white lower right pixel covers the far corner at (3,3).
  EXPECT_EQ(PixelAt(context, 3, 3) & 0xFFFFFF, 0xFFFFFFu);
  BitmapImage unloaded;
  // An image that was never loaded draws nothing and reports 0.
  EXPECT_EQ(unloaded.Draw(&context, 0, 0, -1, -1), 0);
}

}  // namespace
