#include "platform/d3dx9/ImageDecoder.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>

#include "platform/d3dx9/DdsReader.h"

namespace {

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
  return true;
}

D3DFORMAT ChannelFormat(int channels) {
  if (channels == 1) return D3DFMT_L8;
  if (channels == 2) return D3DFMT_A8L8;
  return channels == 4 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

bool StbInfo(const uint8_t* data, size_t size, D3DXIMAGE_INFO* info) {
  D3DXIMAGE_FILEFORMAT fileFormat;
  int width = 0, height = 0, channels = 0;
  if (size == 0 || size > size_t(INT_MAX) || !FileFormat(data, size, &fileFormat)) return false;
  if (!stbi_info_from_memory(data, int(size), &width, &height, &channels)) return false;
  if (width < 1 || height < 1 || UINT(width) > DdsReader::kMaxSize || UINT(height) > DdsReader::kMaxSize) {
    return false;
  }
  *info = {UINT(width), UINT(height), 1, 1, ChannelFormat(channels), D3DRTYPE_TEXTURE, fileFormat};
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
  if (!StbInfo(data, size, &image->info)) return false;
  int width = 0, height = 0, channels = 0;
  stbi_uc* rgba = stbi_load_from_memory(data, int(size), &width, &height, &channels, 4);
  if (!rgba) return false;
  bool sameSize = UINT(width) == image->info.Width && UINT(height) == image->info.Height;
  if (sameSize) {
    DecodedImage::Level level{UINT(width), UINT(height), std::vector<uint32_t>(size_t(width) * height)};
    for (size_t i = 0; i < level.texels.size(); ++i) {
      const stbi_uc* p = rgba + i * 4;
      level.texels[i] = D3DCOLOR_ARGB(p[3], p[0], p[1], p[2]);
    }
    image->levels.assign(1, std::move(level));
  }
  stbi_image_free(rgba);
  return sameSize;
}
