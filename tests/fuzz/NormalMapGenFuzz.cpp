// Arbitrary bytes as the water height field's octave count, falloff, octave
// speed and time: the field is built within its arrays, with at most 32
// octaves in use, and flat when no octave weighs anything.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "nodes/landscape/NormalMapHeights.h"
#include "platform/system/System.h"

namespace {

template <class T>
T Take(const uint8_t*& data, size_t& size) {
  T value = T();
  const size_t taken = size < sizeof(T) ? size : sizeof(T);
  memcpy(&value, data, taken);
  data += taken;
  size -= taken;
  return value;
}

NormalMapHeights& Heights() {
  static NormalMapHeights* heights = [] {
    CrtSrand(1);
    return new NormalMapHeights();
  }();
  return *heights;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NormalMapHeights& heights = Heights();
  heights.octaves = Take<int32_t>(data, size);
  heights.falloff = Take<float>(data, size);
  heights.octaveSpeed = Take<float>(data, size);
  heights.time = Take<double>(data, size);
  heights.Advance(Take<float>(data, size));
  heights.Build();
  if (heights.octavesInUse < 0 || heights.octavesInUse > NormalMapHeights::MaxOctaves) abort();
  if (heights.octavesInUse == 0) {
    for (int i = 0; i < NormalMapHeights::FieldValues; ++i)
      if (heights.Field()[i] != 0) abort();
  }
  return 0;
}
