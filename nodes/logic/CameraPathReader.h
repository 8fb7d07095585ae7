// Reads a recorded camera path ("ecm" file): the magic "ecm\0", the version
// 0x0300 (uint16), the loop length in milliseconds (int32), an int32 kept but
// not used, the key count (int32), then the keys. Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "nodes/logic/CameraPathKey.h"

class CameraPathReader {
 public:
  static constexpr uint16_t Version = 0x0300;
  static constexpr size_t HeaderSize = 18;
  static constexpr size_t KeySize = 36;

  // False, with no keys, for a wrong magic or version, a header cut short or
  // a key count that is negative or more than the bytes hold.
  static bool Read(const unsigned char* data, size_t size, int& loopLength, int& headerValue,
                   std::vector<CameraPathKey>& keys);
};
