// Feeds arbitrary bytes to the EMD mesh reader.
#include <cstddef>
#include <cstdint>

#include "engine/assets/EmdFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EmdContents contents;
  EmdFileReader reader(data, size);
  reader.Read(&contents);
  return 0;
}
