// The compiled effect file (".fxo"): a checked effect description stored as
// little-endian binary after the magic "TFXO" and a format version. Strings are
// a 32-bit length and their bytes; lists a 32-bit count and their items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3dx9/EffectDescription.h"

class EffectBinary {
 public:
  static const uint32_t kVersion = 2;

  static std::string Write(const EffectDescription& effect);
  // Reads and checks a compiled effect; false with a message in *errors for a
  // file that is not one, is cut short, has bytes after its end, or whose
  // contents do not pass the effect checker.
  static bool Read(const void* data, size_t size, EffectDescription* effect, std::string* errors);
};
