/*
 * Tells an image's format from its first bytes, then either describes it or decodes it. DDS data
 * goes to DdsReader; for the rest, Decode tries the plain BMP reader and falls back to stb, after
 * StbInfo has checked format and size. Nothing is kept between calls. A failed Decode may already
 * have written image->info, so the output counts only after true.
 */
#include "platform/d3dx9/ImageDecoder.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/d3dx9/DdsReader.h"

namespace {

// The length is tested first so that memcmp stays inside data. The signature is measured with
// strlen and so cannot contain a zero byte.
bool StartsWith(const uint8_t* data, size_t size, const char* magic) {
  size_t length = strlen(magic);
  return size >= length && memcmp(data, magic, length) == 0;
}

// stb also reads GIF, PSD, PIC, PNM and HDR, which are not ours to accept;
// TGA has no signature and is what remains.
bool FileFormat(const uint8_t* data, size_t size, D3DXIMAGE_FILEFORMAT* format) {
  if (StartsWith(data, size, "BM"))
    *format = D3DXIFF_BMP;
  else if (StartsWith(data, size, "\x89PNG"))
    *format = D3DXIFF_PNG;
  else if (StartsWith(data, size, "\xFF\xD8\xFF"))
    *format = D3DXIFF_JPG;
  else if (StartsWith(data, size, "GIF8") || StartsWith(data, size, "8BPS") || StartsWith(data, size, "#?") ||
           StartsWith(data, size, "\x53\x80\xF6\x34") || StartsWith(data, size, "P5") ||
           StartsWith(data, size, "P6"))
    return false;
  else
    *format = D3DXIFF_TGA;
  // TGA here means only that no signature matched; stb must still accept the header in StbInfo.
  return true;
}

// Describes the channels in the file, not the decoded texels: Decode makes 32-bit texels even from
// a one-channel image.
D3DFORMAT ChannelFormat(int channels) {
  if (channels == 1) return D3DFMT_L8;
  if (channels == 2) return D3DFMT_A8L8;
  return channels == 4 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

bool StbInfo(const uint8_t* data, size_t size, D3DXIMAGE_INFO* info) {
  D3DXIMAGE_FILEFORMAT fileFormat;
  int width = 0, height = 0, channels = 0;
  // stb takes the length as an int, so larger sizes must be refused before the cast.
  if (size == 0 || size > size_t(INT_MAX) || !FileFormat(data, size, &fileFormat)) return false;
  if (!stbi_info_from_memory(data, int(size), &width, &height, &channels)) return false;
  if (width < 1 || height < 1 || UINT(width) > DdsReader::kMaxSize || UINT(height) > DdsReader::kMaxSize) {
    return false;
  }
  *info = {UINT(width), UINT(height), 1, 1, ChannelFormat(channels), D3DRTYPE_TEXTURE, fileFormat};
  return true;
}

// Little-endian, built byte by byte so p needs no alignment. The bytes 36 00 00 00 (hex) give 54.
uint32_t Read32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

unsigned Read16(const uint8_t* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }

// An uncompressed 24-bit BMP with the common 40-byte header, its rows right
// after it and all of them there (the desktop picture the texture manager makes is one), read straight
// into texels as stb would read it, only several times faster. False for
// any other file, which stb then reads.
bool DecodePlainBmp(const uint8_t* data, size_t size, DecodedImage* image) {
  // A 14-byte file header plus the 40-byte info header. The size test below covers the fixed
  // offsets read after it.
  const size_t kHeaders = 54;
  if (size < kHeaders || !StartsWith(data, size, "BM")) return false;
  uint32_t offset = Read32(data + 10);
  int32_t width = int32_t(Read32(data + 18)), height = int32_t(Read32(data + 22));
  // INT32_MIN is excluded because negating it overflows an int32_t.
  bool plain = Read32(data + 14) == 40 && Read16(data + 26) == 1 && Read16(data + 28) == 24 &&
               Read32(data + 30) == 0 && width > 0 && height != 0 && height != INT32_MIN;
  if (!plain) return false;
  UINT rows = UINT(height < 0 ? -height : height);
  if (UINT(width) > DdsReader::kMaxSize || rows > DdsReader::kMaxSize) return false;
  // BMP rows are padded to a multiple of 4 bytes: width 5 has 15 bytes of pixels and a stride of
  // 16.
  size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
  // The offset test comes first, so the subtraction cannot wrap; dividing by the stride avoids a
  // product that might overflow.
  if (offset != kHeaders || (size - offset) / stride < rows) return false;
  image->info = {UINT(width), rows, 1, 1, D3DFMT_X8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_BMP};
  DecodedImage::Level level{UINT(width), rows, std::vector<uint32_t>(size_t(width) * rows)};
  for (UINT y = 0; y < rows; ++y) {
    // Rows are stored bottom first unless the height is negative.
    const uint8_t* p = data + offset + stride * (height > 0 ? rows - 1 - y : y);
    uint32_t* texel = &level.texels[size_t(y) * UINT(width)];
    // The file stores blue, green, red and no alpha, so each texel is made opaque.
    for (int32_t x = 0; x < width; ++x, p += 3) texel[x] = D3DCOLOR_ARGB(0xFF, p[2], p[1], p[0]);
  }
  image->levels.clear();
  image->levels.push_back(std::move(level));
  return true;
}

}  // namespace

bool ImageDecoder::ReadInfo(const uint8_t* data, size_t size, D3DXIMAGE_INFO* info) {
  if (!data) return false;
  if (DdsReader::IsDds(data, size)) return DdsReader::ReadInfo(data, size, info);
  return StbInfo(data, size, info);
}

bool ImageDecoder::Decode(const uint8_t* data, size_t size, DecodedImage* image) {
  if (!data) return false;
  if (DdsReader::IsDds(data, size)) return DdsReader::Read(data, size, image);
  // A false result here leaves image untouched, so the stb path starts afresh.
  if (DecodePlainBmp(data, size, image)) return true;
  if (!StbInfo(data, size, &image->info)) return false;
  int width = 0, height = 0, channels = 0;
  // The 4 makes stb return RGBA whatever the file holds, with alpha 255 where it has none. The
  // cast is in range because StbInfo has checked size.
  stbi_uc* rgba = stbi_load_from_memory(data, int(size), &width, &height, &channels, 4);
  if (!rgba) return false;
  bool sameSize = UINT(width) == image->info.Width && UINT(height) == image->info.Height;
  if (sameSize) {
    DecodedImage::Level level{UINT(width), UINT(height), std::vector<uint32_t>(size_t(width) * height)};
    for (size_t i = 0; i < level.texels.size(); ++i) {
      const stbi_uc* p = rgba + i * 4;
      level.texels[i] = D3DCOLOR_ARGB(p[3], p[0], p[1], p[2]);
    }
    image->levels.clear();
    image->levels.push_back(std::move(level));
  }
  // The buffer belongs to stb and is freed whether or not the sizes agreed.
  stbi_image_free(rgba);
  return sameSize;
}
