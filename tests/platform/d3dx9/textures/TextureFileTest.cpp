/*
 * Checks a D3DX9 texture layer by feeding it image files and reading the resulting texels back.
 * Most inputs are built in memory: stb encodes known A8R8G8B8 values, and uncompressed BMPs and
 * DDS files are put together byte by byte. The fixture makes a fresh device for each test and owns
 * one texture, which Load replaces and which Desc and Texels then inspect through the pointer it
 * left behind. A failed load must leave that pointer null. Other tests pass through real files in
 * the temporary folder to cover name lookup and saving.
 */
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DdsBuilder.h"
#include "platform/d3dx9/D3DX9Tex.h"

namespace {

// Two rows of three texels with distinct colours; the top-right one half transparent.
const uint32_t kImage[6] = {0xFFFF0000u, 0xFF00FF00u, 0x800000FFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF808080u};

// stb's writers may hand over a file in several pieces, so each call adds to the end of the vector
// that `context` points to instead of replacing it.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// Turns A8R8G8B8 values into the R, G, B, A byte order that stb expects: 0x800000FF becomes 00 00
// FF 80. Shifting keeps this independent of the host's byte order.
std::vector<uint8_t> Rgba(const uint32_t* texels, int count) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < count; ++i) {
    uint32_t t = texels[i];
    rgba.insert(rgba.end(), {uint8_t(t >> 16), uint8_t(t >> 8), uint8_t(t), uint8_t(t >> 24)});
  }
  return rgba;
}

enum class Writer { kBmp, kPng, kTga, kJpg };

// Encodes texels, given top row first, into a complete file in memory. With 3 channels the alpha
// is dropped before stb sees it, so a loader can only report such texels as opaque.
std::vector<uint8_t> Encode(Writer writer, const uint32_t* texels, int width, int height, int channels) {
  std::vector<uint8_t> rgba = Rgba(texels, width * height), pixels;
  // Takes the first `channels` bytes of each four-byte texel; alpha comes last, so 3 leaves
  // exactly R, G, B.
  for (size_t i = 0; i < rgba.size(); i += 4) pixels.insert(pixels.end(), &rgba[i], &rgba[i] + channels);
  std::vector<uint8_t> file;
  switch (writer) {
    case Writer::kBmp:
      stbi_write_bmp_to_func(Append, &file, width, height, channels, pixels.data());
      break;
    case Writer::kPng:
      // Unlike the other writers, the PNG one wants the row length in bytes; the rows are packed
      // without padding.
      stbi_write_png_to_func(Append, &file, width, height, channels, pixels.data(), width * channels);
      break;
    case Writer::kTga:
      stbi_write_tga_to_func(Append, &file, width, height, channels, pixels.data());
      break;
    case Writer::kJpg:
      stbi_write_jpg_to_func(Append, &file, width, height, channels, pixels.data(), 100);
      break;
  }
  return file;
}

// A 24-bit BMP of distinct texels written by hand: `height` negative stores
// the rows top first, `gap` bytes lie between the headers and the rows,
// `cut` bytes are missing at the end.
std::vector<uint8_t> HandBmp(int width, int height, int gap, int cut) {
  // BMP rows are padded to a multiple of four bytes: width 3 needs 9 bytes and gets 12, width 5
  // needs 15 and gets 16.
  int rows = height < 0 ? -height : height, stride = (width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> file(size_t(54 + gap + stride * rows), 0);
  // Header fields such as those at 2 and 10 are not aligned to four bytes, hence memcpy. The bytes
  // land in host order, which matches the format on little-endian machines.
  auto put = [&](size_t at, uint32_t value) { memcpy(&file[at], &value, 4); };
  file[0] = 'B', file[1] = 'M';
  put(2, uint32_t(file.size())), put(10, uint32_t(54 + gap)), put(14, 40), put(18, uint32_t(width));
  // A negative height is stored as its two's complement bit pattern. The compression field at 30
  // stays zero, which means plain uncompressed rows.
  put(22, uint32_t(height)), file[26] = 1, file[28] = 24;
  // Since 37 is odd, the byte values repeat only after 256 bytes, so swapped rows or a wrong
  // offset show up. Padding bytes get non-zero values too and would be noticed if read as colour.
  for (size_t i = size_t(54 + gap); i < file.size(); ++i) file[i] = uint8_t(i * 37 + 11);
  // Cutting comes last, so the headers still promise the full size and only the data falls short.
  file.resize(file.size() - size_t(cut));
  return file;
}

class TextureFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the device exists, because SDL picks its video driver when video starts; with
    // "offscreen" no display is needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = 16;
    parameters.BackBufferHeight = 16;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.Windowed = TRUE;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                 &device_),
              D3D_OK);
  }
  // gtest runs this even when SetUp stopped at a failed assertion, so each pointer may still be
  // null. The texture goes before the device that made it, and the device before its parent.
  void TearDown() override {
    if (texture_) texture_->Release();
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
  }

  // Uses `size` for both width and height. The previous texture is released and the pointer
  // cleared first, so a test may call this repeatedly, and after a refused load a null texture_
  // shows that nothing was created.
  HRESULT Load(const std::vector<uint8_t>& file, UINT size, UINT levels, D3DFORMAT format = D3DFMT_UNKNOWN,
               D3DCOLOR key = 0, D3DXIMAGE_INFO* info = nullptr) {
    if (texture_) texture_->Release();
    texture_ = nullptr;
    return D3DXCreateTextureFromFileInMemoryEx(device_, file.data(), UINT(file.size()), size, size, levels, 0,
                                               format, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, key, info,
                                               nullptr, &texture_);
  }

  // The texels of one level, four bytes each read as A8R8G8B8.
  std::vector<uint32_t> Texels(UINT level) {
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture_->GetLevelDesc(level, &desc), D3D_OK);
    EXPECT_EQ(texture_->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<uint32_t> texels(size_t(desc.Width) * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y) {
      // Rows are copied one by one because the pitch may be larger than width times four. The
      // level must therefore have a four-byte format; 16-bit ones have to be locked by hand.
      memcpy(&texels[y * desc.Width], static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, desc.Width * 4);
    }
    texture_->UnlockRect(level);
    return texels;
  }

  D3DSURFACE_DESC Desc(UINT level) {
    D3DSURFACE_DESC desc = {};
    EXPECT_EQ(texture_->GetLevelDesc(level, &desc), D3D_OK);
    return desc;
  }

  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  // Some tests let a D3DX call write here directly. Such a call overwrites the pointer, so it must
  // be null beforehand; whatever is left at the end is released by TearDown.
  IDirect3DTexture9* texture_ = nullptr;
};

TEST_F(TextureFileTest, LosslessFilesLoadTexelForTexel) {
  struct Case {
    const char* name;
    Writer writer;
    int channels;
    D3DXIMAGE_FILEFORMAT fileFormat;
    D3DFORMAT format;
  } cases[] = {
      {"BMP", Writer::kBmp, 3, D3DXIFF_BMP, D3DFMT_X8R8G8B8},
      {"PNG", Writer::kPng, 4, D3DXIFF_PNG, D3DFMT_A8R8G8B8},
      {"TGA", Writer::kTga, 4, D3DXIFF_TGA, D3DFMT_A8R8G8B8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = Encode(c.writer, kImage, 3, 2, c.channels);
    D3DXIMAGE_INFO info = {};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &info), D3D_OK);
    EXPECT_EQ(info.ImageFileFormat, c.fileFormat);
    EXPECT_EQ(info.Width, 3u);
    EXPECT_EQ(info.Height, 2u);
    EXPECT_EQ(info.Format, c.format);
    // The NONPOW2 default keeps the 3x2 size, so texels can be compared one to one without any
    // resampling.
    ASSERT_EQ(Load(file, D3DX_DEFAULT_NONPOW2, 1), D3D_OK);
    EXPECT_EQ(Desc(0).Format, c.format);
    std::vector<uint32_t> texels = Texels(0);
    for (int i = 0; i < 6; ++i) {
      // The BMP carries no alpha, so its texels must read as opaque: the half transparent
      // 0x800000FF is expected as 0xFF0000FF.
      uint32_t expected = c.channels == 3 ? kImage[i] | 0xFF000000u : kImage[i];
      EXPECT_EQ(texels[i], expected) << i;
    }
  }
}

TEST_F(TextureFileTest, JpegLoadsCloseToItsColour) {
  // One solid colour over a single 8x8 block leaves JPEG little to lose, yet colour conversion
  // still rounds, hence the tolerance of 4 per channel. The shifts 0, 8 and 16 cover blue, green
  // and red and leave out alpha.
  uint32_t solid[64];
  for (uint32_t& t : solid) t = 0xFF3060C0u;
  ASSERT_EQ(Load(Encode(Writer::kJpg, solid, 8, 8, 3), 0, 1), D3D_OK);
  for (uint32_t texel : Texels(0)) {
    for (int shift = 0; shift < 24; shift += 8) {
      EXPECT_NEAR(int((texel >> shift) & 0xFF), int((0xFF3060C0u >> shift) & 0xFF), 4);
    }
  }
}

TEST_F(TextureFileTest, DefaultSizeRoundsUpAndBuildsABoxFilteredChain) {
  std::vector<uint8_t> file = Encode(Writer::kPng, kImage, 3, 2, 4);
  D3DXIMAGE_INFO info = {};
  ASSERT_EQ(Load(file, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, 0, &info), D3D_OK);
  // The info describes the file, so it keeps width 3 although the texture is rounded up to 4.
  EXPECT_EQ(info.Width, 3u);
  ASSERT_EQ(texture_->GetLevelCount(), 3u);
  const UINT sizes[3][2] = {{4, 2}, {2, 1}, {1, 1}};
  for (UINT i = 0; i < 3; ++i) {
    EXPECT_EQ(Desc(i).Width, sizes[i][0]);
    EXPECT_EQ(Desc(i).Height, sizes[i][1]);
  }
  // In each colour channel two of the four texels are 255 and two are 0, so the box average is 510
  // / 4 = 127.5, which must round up to 0x80.
  uint32_t fourColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  ASSERT_EQ(Load(Encode(Writer::kPng, fourColours, 2, 2, 4), 0, 0), D3D_OK);
  ASSERT_EQ(texture_->GetLevelCount(), 2u);
  EXPECT_EQ(Texels(1)[0], 0xFF808080u);
}

TEST_F(TextureFileTest, DdsLevelsAndDxtBlocksUploadAsA8R8G8B8) {
  // 8x4 DXT1 in red, then its 4x2, 2x1 and 1x1 levels in green, blue and blue.
  std::vector<uint8_t> red = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
  // A DXT1 block is two little-endian 5-6-5 colours and then 32 bits of indices. E0 07 reads as
  // 0x07E0, pure green, and all-zero indices pick the first colour for all sixteen texels.
  std::vector<uint8_t> green = {0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0};
  std::vector<uint8_t> blue = {0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0};
  std::vector<uint8_t> data;
  // The 8x4 level takes two 4x4 blocks; the smaller levels still take a whole block each, which
  // makes five blocks or 40 bytes.
  for (const std::vector<uint8_t>* block : {&red, &red, &green, &blue, &blue}) {
    for (uint8_t byte : *block) data.push_back(byte);
  }
  std::vector<uint8_t> file = test::BuildDds({8, 4, 4, test::DdsFourCc('1')}, data);
  D3DXIMAGE_INFO info = {};
  ASSERT_EQ(Load(file, D3DX_DEFAULT, D3DX_FROM_FILE, D3DFMT_UNKNOWN, 0, &info), D3D_OK);
  // The info names the format stored in the file, while the texture itself holds the decoded
  // A8R8G8B8 texels.
  EXPECT_EQ(info.Format, D3DFMT_DXT1);
  EXPECT_EQ(info.MipLevels, 4u);
  EXPECT_EQ(Desc(0).Format, D3DFMT_A8R8G8B8);
  ASSERT_EQ(texture_->GetLevelCount(), 4u);
  for (uint32_t texel : Texels(0)) EXPECT_EQ(texel, 0xFFFF0000u);
  for (uint32_t texel : Texels(1)) EXPECT_EQ(texel, 0xFF00FF00u);
  for (uint32_t texel : Texels(2)) EXPECT_EQ(texel, 0xFF0000FFu);
}

// A DXT request is met with an uncompressed A8R8G8B8 texture, while R5G6B5 is honoured. The colour
// key 0xFF00FF00 equals the second texel, alpha included, and turns it into transparent black; its
// red neighbour stays as it was.
TEST_F(TextureFileTest, RequestedFormatsAndColourKeyAreApplied) {
  std::vector<uint8_t> file = Encode(Writer::kPng, kImage, 3, 2, 4);
  ASSERT_EQ(Load(file, D3DX_DEFAULT_NONPOW2, 1, D3DFMT_DXT5), D3D_OK);
  EXPECT_EQ(Desc(0).Format, D3DFMT_A8R8G8B8);
  ASSERT_EQ(Load(file, D3DX_DEFAULT_NONPOW2, 1, D3DFMT_A8R8G8B8, 0xFF00FF00u), D3D_OK);
  EXPECT_EQ(Texels(0)[1], 0x00000000u);
  EXPECT_EQ(Texels(0)[0], 0xFFFF0000u);
  ASSERT_EQ(Load(file, D3DX_DEFAULT_NONPOW2, 1, D3DFMT_R5G6B5), D3D_OK);
  EXPECT_EQ(Desc(0).Format, D3DFMT_R5G6B5);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture_->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Two bytes per texel here, so Texels cannot be used. Full red fills the top five bits, 0xF800,
  // and full green the middle six, 0x07E0.
  const uint16_t* row = static_cast<const uint16_t*>(locked.pBits);
  EXPECT_EQ(row[0], 0xF800);
  EXPECT_EQ(row[1], 0x07E0);
  texture_->UnlockRect(0);
}

TEST_F(TextureFileTest, BadDataIsRefusedWithoutATexture) {
  std::vector<uint8_t> png = Encode(Writer::kPng, kImage, 3, 2, 4);
  // The PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep the whole header and
  // cut into what follows.
  std::vector<uint8_t> truncated(png.begin(), png.begin() + 40);
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  // The DDS header announces one 4x4 DXT1 block, but no data follows it.
  std::vector<uint8_t> dds = test::BuildDds({4, 4, 1, test::DdsFourCc('1')}, {});
  // A cut PNG still has a readable header: only decoding it fails.
  struct Case {
    const std::vector<uint8_t>* file;
    HRESULT info;
  } cases[] = {{&truncated, D3D_OK}, {&gif, D3DXERR_INVALIDDATA}, {&dds, D3DXERR_INVALIDDATA}};
  for (const Case& c : cases) {
    EXPECT_EQ(Load(*c.file, 0, 0), D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture_, nullptr);
    D3DXIMAGE_INFO info;
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(c.file->data(), UINT(c.file->size()), &info), c.info);
  }
  // An empty input is a wrong call rather than bad data, so it gets a different error code.
  EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(png.data(), 0, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(TextureFileTest, FilesAreReadByResolvedName) {
  std::string folder = getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp";
  std::string path = folder + "/Image.tga";
  std::vector<uint8_t> file = Encode(Writer::kTga, kImage, 3, 2, 4);
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(file.data(), 1, file.size(), f);
  fclose(f);
  // The file was written as Image.tga with a forward slash. Asking with a backslash and in
  // capitals must still find it on a case-sensitive file system.
  std::string asked = folder + "\\IMAGE.TGA";
  D3DXIMAGE_INFO info = {};
  ASSERT_EQ(D3DXGetImageInfoFromFile(asked.c_str(), &info), D3D_OK);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_TGA);
  ASSERT_EQ(D3DXCreateTextureFromFile(device_, asked.c_str(), &texture_), D3D_OK);
  // The short form of the call uses the defaults: 3x2 becomes 4x2 with the full chain of three
  // levels.
  EXPECT_EQ(Desc(0).Width, 4u);
  EXPECT_EQ(texture_->GetLevelCount(), 3u);
  std::string missing = folder + "/missing.png";
  IDirect3DTexture9* none = nullptr;
  EXPECT_EQ(D3DXCreateTextureFromFile(device_, missing.c_str(), &none), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(D3DXGetImageInfoFromFile(missing.c_str(), &info), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(none, nullptr);
}

// A width of 0 or D3DX_DEFAULT becomes 256, an unknown format becomes A8R8G8B8, and so does DXT1.
// Zero levels ask for the full chain: 256 halves eight times down to 1, which gives nine levels.
TEST_F(TextureFileTest, CreateTextureFillsInDefaults) {
  struct Case {
    UINT width, levels;
    D3DFORMAT format;
    UINT expectedWidth, expectedLevels;
    D3DFORMAT expectedFormat;
  } cases[] = {
      {0, 1, D3DFMT_UNKNOWN, 256, 1, D3DFMT_A8R8G8B8},
      {D3DX_DEFAULT, 0, D3DFMT_R5G6B5, 256, 9, D3DFMT_R5G6B5},
      {64, 1, D3DFMT_DXT1, 64, 1, D3DFMT_A8R8G8B8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device_, c.width, c.width, c.levels, D3DUSAGE_DYNAMIC, c.format,
                                D3DPOOL_DEFAULT, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, c.expectedWidth);
    EXPECT_EQ(desc.Format, c.expectedFormat);
    EXPECT_EQ(texture->GetLevelCount(), c.expectedLevels);
    texture->Release();
  }
}

// Puts its inputs into the colour, with x as red, y as green, the texel width as blue and the
// caller's float as alpha, so a texel's value shows which arguments it was computed from.
void CoordinateColour(D3DXVECTOR4* out, const D3DXVECTOR2* coord, const D3DXVECTOR2* texelSize, void* data) {
  *out = D3DXVECTOR4(coord->x, coord->y, texelSize->x, *static_cast<float*>(data));
}

TEST_F(TextureFileTest, FillTextureWritesEveryLevelFromTexelCentres) {
  ASSERT_EQ(D3DXCreateTexture(device_, 4, 2, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_), D3D_OK);
  // Beyond the 0 to 1 range on purpose: it must clamp to 255.
  float alpha = 2.0f;
  ASSERT_EQ(D3DXFillTexture(texture_, CoordinateColour, &alpha), D3D_OK);
  // Coordinates are taken at texel centres. On the 4x2 level index 0 has x = 0.5 / 4 = 0.125,
  // times 255 about 32, and y = 0.5 / 2 = 0.25, about 64. Index 7 is column 3, row 1: 0.875 gives
  // 223 and 0.75 gives 191. Blue grows from 64 to 128 to 255 as the texel width goes from 1/4 to
  // 1/2 to 1.
  struct Case {
    UINT level, index;
    uint32_t expected;
  } cases[] = {
      {0, 0, D3DCOLOR_ARGB(255, 32, 64, 64)},
      {0, 7, D3DCOLOR_ARGB(255, 223, 191, 64)},
      {1, 1, D3DCOLOR_ARGB(255, 191, 128, 128)},
      {2, 0, D3DCOLOR_ARGB(255, 128, 128, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(Texels(c.level)[c.index], c.expected) << c.level << ":" << c.index;
  EXPECT_EQ(D3DXFillTexture(texture_, nullptr, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(TextureFileTest, SavedDdsLoadsBackWithItsLevels) {
  struct Case {
    const char* name;
    DWORD usage;
    UINT levels;
  } cases[] = {{"lockable", 0, 0}, {"render target", D3DUSAGE_RENDERTARGET, 1}};
  std::string path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/saved.dds";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IDirect3DTexture9* source = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device_, 4, 2, c.levels, c.usage, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &source),
              D3D_OK);
    // The render target is filled by a clear and saved as a single surface; the other texture is
    // filled by callback and saved with all its levels.
    if (c.usage) {
      IDirect3DSurface9* target = nullptr;
      ASSERT_EQ(source->GetSurfaceLevel(0, &target), D3D_OK);
      ASSERT_EQ(device_->SetRenderTarget(0, target), D3D_OK);
      ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699u, 1.0f, 0), D3D_OK);
      ASSERT_EQ(D3DXSaveSurfaceToFile(path.c_str(), D3DXIFF_DDS, target, nullptr, nullptr), D3D_OK);
      // GetSurfaceLevel added a reference, which has to be given back separately from the
      // texture's own.
      target->Release();
    } else {
      float alpha = 1.0f;
      ASSERT_EQ(D3DXFillTexture(source, CoordinateColour, &alpha), D3D_OK);
      ASSERT_EQ(D3DXSaveTextureToFile(path.c_str(), D3DXIFF_DDS, source, nullptr), D3D_OK);
    }
    D3DXIMAGE_INFO info = {};
    ASSERT_EQ(D3DXGetImageInfoFromFile(path.c_str(), &info), D3D_OK);
    EXPECT_EQ(info.MipLevels, source->GetLevelCount());
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    // The level count and format are taken from the saved file, so the comparison below tests what
    // was really written.
    ASSERT_EQ(D3DXCreateTextureFromFileEx(device_, path.c_str(), 0, 0, D3DX_FROM_FILE, 0, D3DFMT_FROM_FILE,
                                          D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                          &texture_),
              D3D_OK);
    ASSERT_EQ(texture_->GetLevelCount(), source->GetLevelCount());
    // Index 5 of the 4x2 level is column 1, row 1. In the other case the second texel of the 2x1
    // level shows that the smaller levels were saved too.
    if (c.usage)
      EXPECT_EQ(Texels(0)[5], 0xFF336699u);
    else
      EXPECT_EQ(Texels(1)[1], D3DCOLOR_ARGB(255, 191, 128, 128));
    // Cleared so that the next case does not overwrite a live pointer and TearDown does not
    // release it twice.
    texture_->Release();
    texture_ = nullptr;
    EXPECT_EQ(D3DXSaveTextureToFile(path.c_str(), D3DXIFF_PNG, source, nullptr), D3DERR_INVALIDCALL);
    source->Release();
  }
}

}  // namespace

namespace {

// The layer reads plain 24-bit BMPs itself: as stb reads them, refusals included.
TEST_F(TextureFileTest, UncompressedBmpsLoadAsStbReadsThem) {
  // The widths 3, 5 and 1 need 3, 1 and 1 bytes of row padding, while 4 needs none. The gap of 16
  // moves the rows to offset 70, so a reader that assumes 54 gets wrong colours.
  struct Case {
    const char* what;
    int width, height, gap, cut;
  } cases[] = {
      {"rows bottom first, padded", 3, 2, 0, 0}, {"rows top first", 4, -3, 0, 0},
      {"a gap before the rows", 5, 1, 16, 0},    {"the last row short", 3, 2, 0, 1},
      {"one column, many rows", 1, 7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> file = HandBmp(c.width, c.height, c.gap, c.cut);
    int width = 0, height = 0, channels = 0;
    // stb's answer is the reference. Asking for 4 channels makes it add an alpha of 255 to the
    // 24-bit texels.
    stbi_uc* rgba = stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &channels, 4);
    // Where stb refuses a file, the layer must refuse it as well, and there are no pixels to
    // compare or free.
    if (!rgba) {
      EXPECT_EQ(Load(file, D3DX_DEFAULT_NONPOW2, 1), D3DXERR_INVALIDDATA);
      continue;
    }
    D3DXIMAGE_INFO info = {};
    ASSERT_EQ(Load(file, D3DX_DEFAULT_NONPOW2, 1, D3DFMT_UNKNOWN, 0, &info), D3D_OK);
    EXPECT_EQ(info.Width, UINT(width));
    EXPECT_EQ(info.Height, UINT(height));
    EXPECT_EQ(info.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
    std::vector<uint32_t> texels = Texels(0);
    // Equal sizes keep the loop below inside stb's buffer.
    ASSERT_EQ(texels.size(), size_t(width) * height);
    for (size_t i = 0; i < texels.size(); ++i) {
      const stbi_uc* p = rgba + i * 4;
      EXPECT_EQ(texels[i], D3DCOLOR_ARGB(p[3], p[0], p[1], p[2])) << i;
    }
    stbi_image_free(rgba);
  }
}

}  // namespace
