// The DDS reader on arbitrary bytes: header and data checks, mip chains,
// cube faces and volume slices and the DXT block decoders, with no device.
// A decoded image must hold exactly what its header promises.
#include <cstdint>
#include <cstdlib>

#include "platform/d3dx9/DdsReader.h"

namespace {

void CheckChain(const std::vector<DecodedImage::Level>& levels, const D3DXIMAGE_INFO& info) {
  if (levels.size() != info.MipLevels || levels[0].width != info.Width || levels[0].height != info.Height ||
      levels[0].depth != info.Depth) {
    abort();
  }
  for (const DecodedImage::Level& level : levels) {
    if (level.texels.size() != size_t(level.width) * level.height * level.depth) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  D3DXIMAGE_INFO info;
  DecodedImage image;
  bool hasInfo = DdsReader::ReadInfo(data, size, &info);
  bool decoded = DdsReader::Read(data, size, &image);
  if (hasInfo != decoded) abort();
  if (!decoded) return 0;
  bool cube = info.ResourceType == D3DRTYPE_CUBETEXTURE;
  if (image.otherFaces.size() != (cube ? 5u : 0u)) abort();
  for (UINT face = 0; face < (cube ? 6u : 1u); ++face) CheckChain(image.Face(face), info);
  return 0;
}
