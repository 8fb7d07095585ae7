// BMP loading over arbitrary bytes.
#include <cstdint>

#include "engine/files/BitmapImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BitmapImage image;
  image.Load(nullptr, data, size);
  return 0;
}
