// The DDS reader on arbitrary bytes: header and data checks, mip chains,
// cube and volume layouts and the DXT block decoders, with no device.
#include <cstdint>
#include <cstdlib>

#include "platform/d3dx9/DdsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  D3DXIMAGE_INFO info;
  DecodedImage image;
  bool hasInfo = DdsReader::ReadInfo(data, size, &info);
  bool decoded = DdsReader::Read(data, size, &image);
  if (hasInfo != decoded) abort();
  if (!decoded) return 0;
  if (image.levels.empty() || image.levels[0].width != info.Width || image.levels[0].height != info.Height) {
    abort();
  }
  for (const DecodedImage::Level& level : image.levels) {
    if (level.texels.size() != size_t(level.width) * level.height) abort();
  }
  return 0;
}
