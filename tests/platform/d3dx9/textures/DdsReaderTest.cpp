/*
 * Feeds DDS files to the reader and compares the decoded texels, which come out as A8R8G8B8
 * whatever the file's layout. Most files are built in memory from a header and a few known texels
 * or blocks, while one test reads fixtures written by other programs. Valid files are checked for
 * format, level sizes and texel values. Files that are damaged or use an unknown layout have to be
 * refused, by the header-only read and, in the damage test, by the full read too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "DdsBuilder.h"
#include "platform/d3dx9/DdsReader.h"
#include "tests/support/TestSupport.h"

namespace {

using test::BuildDds;
using test::DdsFourCc;
using test::DdsHeader;
using test::Repeat;

// Red (c0) and blue (c1), each row indexing colours 0, 1, 2, 3.
const std::vector<uint8_t> kRedBlueBlock = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
// Blue (c0) below red (c1): DXT1's three-colour mode with transparent index 3.
const std::vector<uint8_t> kBlueRedBlock = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xE4, 0xE4, 0xE4};

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// DXT5 alpha endpoints 200 and 100, each row indexing alphas 0, 1, 2, 3.
std::vector<uint8_t> InterpolatedAlphaBlock() {
  // Sixteen indices of 3 bits fill 48 bits, the 6 bytes that follow the two endpoints. The first
  // row, 0, 1, 2, 3, packs to 0x688, and the index bytes come out as 88 86 68, twice.
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= uint64_t(i % 4) << (3 * i);
  std::vector<uint8_t> block = {200, 100};
  for (int i = 0; i < 6; ++i) block.push_back(uint8_t(bits >> (8 * i)));
  return block;
}

// The largest difference of one channel between two A8R8G8B8 texels.
int ChannelDistance(uint32_t a, uint32_t b) {
  // The channels become signed ints before the subtraction, as an unsigned difference would wrap.
  // For 0xFF211021 and 0xFF201020 the result is 1.
  int largest = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  }
  return largest;
}

// For files that have to decode. A failure is recorded but doesn't stop the test, so callers check
// the number of levels before they index them.
DecodedImage Read(const std::vector<uint8_t>& file) {
  DecodedImage image;
  EXPECT_TRUE(DdsReader::Read(file.data(), file.size(), &image));
  return image;
}

// Each layout is recognised from its flags, bit count and masks, then widened to 8 bits per
// channel. A layout without alpha has to come out opaque, even where the unused bits are set.
TEST(DdsReaderTest, UncompressedTexelsDecodeToA8R8G8B8) {
  struct Case {
    test::DdsPixelFormat format;
    D3DFORMAT expectedFormat;
    // The texel as a number, before it is split into bytes. In 0x7FF003FF the two top bits are 01,
    // which gives alpha 0x55, and the ten bits of blue and of red are full.
    uint32_t texel;
    // Bytes per texel, which has to agree with the bit count of the layout.
    int bytes;
    // Channels are widened over the full range, so 4-bit 0x8 becomes 0x88. Luminance goes to red,
    // green and blue alike, and 16-bit values keep their upper byte: 0x12345678 in G16R16 gives
    // red 0x56 and green 0x12, with blue 0.
    uint32_t expected;
  } cases[] = {
      {test::kDdsArgb, D3DFMT_A8R8G8B8, 0x80112233u, 4, 0x80112233u},
      {test::kDdsXrgb, D3DFMT_X8R8G8B8, 0x00112233u, 4, 0xFF112233u},
      {test::kDdsR5G6B5, D3DFMT_R5G6B5, 0xF800, 2, 0xFFFF0000u},
      {test::kDdsR5G6B5, D3DFMT_R5G6B5, 0x07E0, 2, 0xFF00FF00u},
      // 4 of 31 is 32.9 of 255, rounded as Direct3D does.
      {test::kDdsR5G6B5, D3DFMT_R5G6B5, 0x2084, 2, 0xFF211021u},
      {test::kDdsA1R5G5B5, D3DFMT_A1R5G5B5, 0x7C00, 2, 0x00FF0000u},
      {test::kDdsA1R5G5B5, D3DFMT_A1R5G5B5, 0x801F, 2, 0xFF0000FFu},
      {test::kDdsL8, D3DFMT_L8, 0x40, 1, 0xFF404040u},
      {test::kDdsL16, D3DFMT_L16, 0x80FF, 2, 0xFF808080u},
      {{test::kDdsRgb, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0}, D3DFMT_R8G8B8, 0x112233, 3, 0xFF112233u},
      {{test::kDdsRgb | test::kDdsAlpha, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u},
       D3DFMT_A8B8G8R8,
       0x80332211u,
       4,
       0x80112233u},
      {{test::kDdsRgb, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0}, D3DFMT_X8B8G8R8, 0x80332211u, 4, 0xFF112233u},
      {{test::kDdsRgb | test::kDdsAlpha, 0, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000u},
       D3DFMT_A2B10G10R10,
       0x7FF003FFu,
       4,
       0x55FF00FFu},
      {{test::kDdsRgb | test::kDdsAlpha, 0, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000u},
       D3DFMT_A2R10G10B10,
       0xC00FFC00u,
       4,
       0xFF00FF00u},
      {{test::kDdsRgb, 0, 32, 0xFFFF, 0xFFFF0000u, 0, 0}, D3DFMT_G16R16, 0x12345678u, 4, 0xFF561200u},
      {{test::kDdsRgb | test::kDdsAlpha, 0, 16, 0xF00, 0xF0, 0xF, 0xF000},
       D3DFMT_A4R4G4B4,
       0x8F1A,
       2,
       0x88FF11AAu},
      {{test::kDdsRgb, 0, 16, 0xF00, 0xF0, 0xF, 0}, D3DFMT_X4R4G4B4, 0x8F1A, 2, 0xFFFF11AAu},
      {{test::kDdsRgb, 0, 16, 0x7C00, 0x3E0, 0x1F, 0}, D3DFMT_X1R5G5B5, 0x7C00, 2, 0xFFFF0000u},
      {{test::kDdsRgb | test::kDdsAlpha, 0, 16, 0xE0, 0x1C, 0x3, 0xFF00},
       D3DFMT_A8R3G3B2,
       0x40E3,
       2,
       0x40FF00FFu},
      {{test::kDdsRgb, 0, 8, 0xE0, 0x1C, 0x3, 0}, D3DFMT_R3G3B2, 0x1C, 1, 0xFF00FF00u},
      {{test::kDdsLuminance | test::kDdsAlpha, 0, 16, 0xFF, 0, 0, 0xFF00},
       D3DFMT_A8L8,
       0x8040,
       2,
       0x80404040u},
      // Some writers repeat the luminance mask in green and blue.
      {{test::kDdsLuminance | test::kDdsAlpha, 0, 16, 0xFF, 0xFF, 0xFF, 0xFF00},
       D3DFMT_A8L8,
       0x20FF,
       2,
       0x20FFFFFFu},
      {{test::kDdsLuminance | test::kDdsAlpha, 0, 8, 0xF, 0, 0, 0xF0}, D3DFMT_A4L4, 0x3C, 1, 0x33CCCCCCu},
      {{0x2, 0, 8, 0, 0, 0, 0xFF}, D3DFMT_A8, 0x7F, 1, 0x7F000000u},
      // An alpha mask without the flag that names it reads as the opaque twin.
      {{test::kDdsRgb, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u},
       D3DFMT_X8R8G8B8,
       0x00112233u,
       4,
       0xFF112233u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texel);
    // Two wide and three high, so swapped sizes would be noticed. Six equal texels fill the image.
    DecodedImage image = Read(BuildDds({2, 3, 1, c.format}, Repeat(c.texel, c.bytes, 6)));
    EXPECT_EQ(image.info.Format, c.expectedFormat);
    ASSERT_EQ(image.levels.size(), 1u);
    EXPECT_EQ(image.levels[0].width, 2u);
    EXPECT_EQ(image.levels[0].height, 3u);
    for (uint32_t texel : image.levels[0].texels) EXPECT_EQ(texel, c.expected);
  }
}

// The order of the two endpoints picks the DXT1 mode. Red as c0 is the larger number, so indices 2
// and 3 are thirds: 255 x 2 / 3 = 170, or 0xAA, and 0x55. With blue first, index 2 is the cut-down
// half, 0x7F, and index 3 is transparent black.
TEST(DdsReaderTest, DxtBlocksDecodeToKnownColours) {
  struct Case {
    const char* name;
    char kind;
    std::vector<uint8_t> block;
    // One row is enough, since the index byte 0xE4 repeats for all four rows and reads 0, 1, 2, 3
    // from its low bits. The DXT3 alpha byte 0xF0 alternates 0 and 0xFF. For DXT5, index 2 is (6 x
    // 200 + 100) / 7 = 185, or 0xB9, and index 3 is (5 x 200 + 2 x 100) / 7 = 171, or 0xAB.
    uint32_t row[4];
  } cases[] = {
      {"DXT1 four colours", '1', kRedBlueBlock, {0xFFFF0000u, 0xFF0000FFu, 0xFFAA0055u, 0xFF5500AAu}},
      {"DXT1 three colours", '1', kBlueRedBlock, {0xFF0000FFu, 0xFFFF0000u, 0xFF7F007Fu, 0x00000000u}},
      {"DXT3",
       '3',
       Join(Repeat(0xF0, 1, 8), kRedBlueBlock),
       {0x00FF0000u, 0xFF0000FFu, 0x00AA0055u, 0xFF5500AAu}},
      {"DXT5",
       '5',
       Join(InterpolatedAlphaBlock(), kRedBlueBlock),
       {0xC8FF0000u, 0x640000FFu, 0xB9AA0055u, 0xAB5500AAu}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage image = Read(BuildDds({4, 4, 1, DdsFourCc(c.kind)}, c.block));
    // Direct3D uses the four-character code itself as the format value for DXT textures.
    EXPECT_EQ(image.info.Format, static_cast<D3DFORMAT>(DdsFourCc(c.kind).fourCc));
    ASSERT_EQ(image.levels.size(), 1u);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) EXPECT_EQ(image.levels[0].texels[y * 4 + x], c.row[x]) << x << "," << y;
    }
  }
}

TEST(DdsReaderTest, PartialEdgeBlocksAreClipped) {
  // Five texels across need two blocks, of which the second contributes just its first column.
  // Three rows use one block row and drop its last line.
  DecodedImage image = Read(BuildDds({5, 3, 1, DdsFourCc('1')}, Join(kBlueRedBlock, kRedBlueBlock)));
  const DecodedImage::Level& level = image.levels.at(0);
  // 5 x 3 texels, so rows are 5 apart and not the 8 that two whole blocks would span.
  ASSERT_EQ(level.texels.size(), 15u);
  EXPECT_EQ(level.texels[0 * 5 + 3], 0x00000000u);
  // Column 4 is column 0 of the second block, whose index 0 is red. The first block would give
  // blue there.
  EXPECT_EQ(level.texels[2 * 5 + 4], 0xFFFF0000u);
}

TEST(DdsReaderTest, MipChainLevelsAreRead) {
  // Levels of 8, 2 and 1 texels, stored largest first.
  std::vector<uint8_t> data =
      Join(Join(Repeat(0x11111111u, 4, 8), Repeat(0x22222222u, 4, 2)), Repeat(0x33333333u, 4, 1));
  DecodedImage image = Read(BuildDds({4, 2, 3, test::kDdsArgb}, data));
  EXPECT_EQ(image.info.MipLevels, 3u);
  ASSERT_EQ(image.levels.size(), 3u);
  // Each side halves on its own and stops at 1, so the height is already 1 at the second level.
  const UINT sizes[3][2] = {{4, 2}, {2, 1}, {1, 1}};
  const uint32_t values[3] = {0x11111111u, 0x22222222u, 0x33333333u};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(image.levels[i].width, sizes[i][0]);
    EXPECT_EQ(image.levels[i].height, sizes[i][1]);
    for (uint32_t texel : image.levels[i].texels) EXPECT_EQ(texel, values[i]);
  }
}

// The cube needs six faces of one 8-byte block, 48 bytes, and the volume 2 x 2 x 3 = 12 texels.
// Both headers are read with and without the last data byte.
TEST(DdsReaderTest, CubeAndVolumeHeadersAreRecognised) {
  struct Case {
    const char* name;
    DdsHeader header;
    std::vector<uint8_t> data;
    D3DRESOURCETYPE type;
    UINT depth;
  } cases[] = {
      {"cube", {4, 4, 1, DdsFourCc('1'), test::kDdsCube}, Repeat(0, 1, 48), D3DRTYPE_CUBETEXTURE, 1},
      {"volume",
       {2, 2, 1, test::kDdsArgb, test::kDdsVolume, 3},
       Repeat(0xFF123456u, 4, 12),
       D3DRTYPE_VOLUMETEXTURE,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = BuildDds(c.header, c.data);
    D3DXIMAGE_INFO info;
    ASSERT_TRUE(DdsReader::ReadInfo(file.data(), file.size(), &info));
    EXPECT_EQ(info.ResourceType, c.type);
    EXPECT_EQ(info.Depth, c.depth);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
    DecodedImage image = Read(file);
    // Counts mip levels and not faces or slices, so both files give one.
    EXPECT_EQ(image.levels.size(), 1u);
    // The header is still intact, so the refusal shows that reading the info also compares the
    // data length with what the header asks for.
    file.pop_back();
    EXPECT_FALSE(DdsReader::ReadInfo(file.data(), file.size(), &info));
  }
}

// Replaces four bytes, lowest first, at an offset counted from the start of the file. The file
// must already reach that far.
void Patch(std::vector<uint8_t>* file, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*file)[offset + i] = uint8_t(value >> (8 * i));
}

// Starts each case from a valid 4 x 4 DXT1 file of 136 bytes, 128 of header and one block, and
// spoils one thing in it.
TEST(DdsReaderTest, TruncatedAndLyingFilesAreRefused) {
  struct Case {
    const char* name;
    // Changes the file in place. A width of 0xFFFFFFFF is there for the arithmetic: rounding up to
    // blocks adds 3, which wraps to 2 in 32 bits and would leave a size of no blocks at all.
    std::function<void(std::vector<uint8_t>*)> damage;
  } cases[] = {
      {"one byte short", [](std::vector<uint8_t>* f) { f->pop_back(); }},
      {"header cut", [](std::vector<uint8_t>* f) { f->resize(127); }},
      {"magic only", [](std::vector<uint8_t>* f) { f->resize(4); }},
      {"width 0", [](std::vector<uint8_t>* f) { Patch(f, 16, 0); }},
      {"height 0", [](std::vector<uint8_t>* f) { Patch(f, 12, 0); }},
      {"width 4097", [](std::vector<uint8_t>* f) { Patch(f, 16, 4097); }},
      {"height 65536", [](std::vector<uint8_t>* f) { Patch(f, 12, 65536); }},
      {"huge width", [](std::vector<uint8_t>* f) { Patch(f, 16, 0xFFFFFFFFu); }},
      {"mip count beyond the chain",
       [](std::vector<uint8_t>* f) {
         // A 4 x 4 image has three levels, 4, 2 and 1, so a fourth can't exist. The flags are
         // patched as well, to mark the level count as present.
         Patch(f, 28, 4);
         Patch(f, 8, 0x21007);
       }},
      {"mip count beyond the data",
       [](std::vector<uint8_t>* f) {
         // Three levels are possible for this size, but each takes at least one 8-byte block: 24
         // bytes are needed and 8 are there.
         Patch(f, 28, 3);
         Patch(f, 8, 0x21007);
       }},
      {"header size", [](std::vector<uint8_t>* f) { Patch(f, 4, 123); }},
      {"pixel format size", [](std::vector<uint8_t>* f) { Patch(f, 76, 31); }},
      {"unknown four-cc", [](std::vector<uint8_t>* f) { Patch(f, 84, DdsFourCc('2').fourCc); }},
      {"cube of five faces", [](std::vector<uint8_t>* f) { Patch(f, 112, 0x7E00); }},
      {"cube and volume", [](std::vector<uint8_t>* f) { Patch(f, 112, 0x20FE00); }},
      {"volume of depth 0", [](std::vector<uint8_t>* f) { Patch(f, 112, test::kDdsVolume); }},
      {"volume deeper than the data",
       [](std::vector<uint8_t>* f) {
         // Two slices need 16 bytes of blocks where the file has 8. The case before this one sets
         // the volume flag alone, leaving the depth at the 0 the builder wrote.
         Patch(f, 112, test::kDdsVolume);
         Patch(f, 24, 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = BuildDds({4, 4, 1, DdsFourCc('1')}, kRedBlueBlock);
    D3DXIMAGE_INFO info;
    // The untouched file has to pass first, so that the refusals below can be put down to the
    // damage.
    ASSERT_TRUE(DdsReader::ReadInfo(file.data(), file.size(), &info));
    c.damage(&file);
    DecodedImage image;
    EXPECT_FALSE(DdsReader::ReadInfo(file.data(), file.size(), &info));
    EXPECT_FALSE(DdsReader::Read(file.data(), file.size(), &image));
  }
}

// Files that ImageMagick and GIMP wrote, beside those programs' own decode of
// every level (tests/fixtures/dds/make-fixtures.sh made both).
TEST(DdsReaderTest, FilesOfOtherWritersDecodeAsTheirWritersDecodeThem) {
  // Both programs cut 3-, 5- and 6-bit channels down (v x 255 / 31) where
  // Direct3D rounds them (what repeating the bits gives): those layouts may
  // be one step apart, every other one is equal texel for texel.
  struct Case {
    const char* name;
    D3DFORMAT format;
    size_t levels;
    // Largest difference allowed in any one channel, 0 for layouts that have to match exactly.
    int step;
  } cases[] = {
      {"im-r8g8b8", D3DFMT_R8G8B8, 3, 0},       {"im-a8r8g8b8", D3DFMT_A8R8G8B8, 3, 0},
      {"im-dxt1", D3DFMT_DXT1, 3, 0},           {"gimp-dxt3", D3DFMT_DXT3, 5, 0},
      {"im-dxt5", D3DFMT_DXT5, 3, 0},           {"gimp-a8b8g8r8", D3DFMT_A8B8G8R8, 1, 0},
      {"gimp-a4r4g4b4", D3DFMT_A4R4G4B4, 1, 0}, {"gimp-a2b10g10r10", D3DFMT_A2B10G10R10, 1, 0},
      {"gimp-a8l8", D3DFMT_A8L8, 1, 0},         {"gimp-r5g6b5", D3DFMT_R5G6B5, 1, 1},
      {"gimp-a1r5g5b5", D3DFMT_A1R5G5B5, 1, 1}, {"gimp-r3g3b2", D3DFMT_R3G3B2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = test::ReadFile(test::FixturePath(std::string("dds/") + c.name + ".dds"));
    std::string expected = test::ReadFile(test::FixturePath(std::string("dds/") + c.name + ".rgba"));
    // Stops here when the fixture couldn't be read, before its bytes are handed to the reader.
    ASSERT_FALSE(file.empty());
    DecodedImage image = Read(std::vector<uint8_t>(file.begin(), file.end()));
    EXPECT_EQ(image.info.Format, c.format);
    ASSERT_EQ(image.levels.size(), c.levels);
    // Position in the reference bytes. It runs on across the levels, since the reference holds all
    // of them in one piece, largest first, with four bytes per texel.
    size_t at = 0;
    for (size_t level = 0; level < c.levels; ++level) {
      const DecodedImage::Level& decoded = image.levels[level];
      // The fixtures are 16 x 8, which makes five levels at most: 16 x 8, 8 x 4, 4 x 2, 2 x 1 and
      // 1 x 1.
      EXPECT_EQ(decoded.width, std::max(16u >> level, 1u));
      EXPECT_EQ(decoded.height, std::max(8u >> level, 1u));
      int wrong = 0;
      // The second condition keeps the read inside the reference when it is shorter than the
      // decoded level.
      for (size_t i = 0; i < decoded.texels.size() && at + 4 <= expected.size(); ++i, at += 4) {
        const uint8_t* rgba = reinterpret_cast<const uint8_t*>(expected.data() + at);
        // The reference stores red, green, blue, alpha, and is put into the reader's order before
        // comparing.
        uint32_t argb = D3DCOLOR_ARGB(rgba[3], rgba[0], rgba[1], rgba[2]);
        // The count goes up just for texels that differ, because the right side runs only when the
        // left is true. The first one in a level is printed and the rest are merely counted.
        if (ChannelDistance(decoded.texels[i], argb) > c.step && wrong++ == 0) {
          ADD_FAILURE() << "level " << level << " texel " << i << ": " << std::hex << decoded.texels[i]
                        << " where the writer decodes " << argb;
        }
      }
      EXPECT_EQ(wrong, 0) << "level " << level;
    }
    // Fails when the reference has texels left over, such as a level the reader didn't return.
    EXPECT_EQ(at, expected.size());
  }
}

// Layouts outside the Direct3D 9 set, as D3DX refuses them.
TEST(DdsReaderTest, UnknownTexelLayoutsAreRefused) {
  // Each entry is near a known layout but not equal to it: the first is R8G8B8 with red and blue
  // exchanged, the third has masks that reach beyond its 16 bits, and the fifth has four alpha
  // bits where A8R3G3B2 has eight.
  const test::DdsPixelFormat formats[] = {
      {test::kDdsRgb, 0, 24, 0xFF, 0xFF00, 0xFF0000, 0},
      {test::kDdsRgb, 0, 32, 0xFF00, 0xFF0000, 0xFF000000u, 0},
      {test::kDdsRgb, 0, 16, 0xFF0000, 0xFF00, 0xFF, 0},
      {test::kDdsRgb, 0, 12, 0xF00, 0xF0, 0xF, 0},
      {test::kDdsRgb | test::kDdsAlpha, 0, 16, 0xE0, 0x1C, 0x3, 0xF000},
      {test::kDdsLuminance, 0, 16, 0xFF, 0, 0, 0},
      {0x80000, 0, 16, 0xFF, 0xFF00, 0, 0},
      {0, 0, 32, 0, 0, 0, 0},
  };
  for (const test::DdsPixelFormat& format : formats) {
    // Sixteen bytes are enough for 2 x 2 texels of the widest layout here, 32 bits, so the layout
    // and not a lack of data has to cause the refusal.
    std::vector<uint8_t> file = BuildDds({2, 2, 1, format}, Repeat(0, 4, 4));
    D3DXIMAGE_INFO info;
    EXPECT_FALSE(DdsReader::ReadInfo(file.data(), file.size(), &info)) << format.bits;
  }
}

}  // namespace
