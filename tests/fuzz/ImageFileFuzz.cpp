// The layer's image file decoder on arbitrary bytes: its own reading of
// plain BMPs and DDS files, and stb's of the rest. A decoded image holds
// exactly the texels its information promises.
#include <cstdint>
#include <cstdlib>

#include "platform/d3dx9/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedImage image;
  if (!ImageDecoder::Decode(data, size, &image)) return 0;
  if (image.levels.empty()) abort();
  const DecodedImage::Level& top = image.levels[0];
  if (top.width != image.info.Width || top.height != image.info.Height ||
      top.texels.size() != size_t(top.width) * top.height * top.depth) {
    abort();
  }
  return 0;
}
