// Effect source text of any shape: the parser and checker must refuse it with
// a message or accept it, and an accepted effect must survive its compiled form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/d3dx9/EffectBinary.h"
#include "platform/d3dx9/EffectSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  EffectDescription effect;
  std::string errors;
  if (!EffectSource::Compile(text, "Fuzz.fx", &effect, &errors)) {
    if (errors.empty()) abort();
    return 0;
  }
  std::string bytes = EffectBinary::Write(effect);
  EffectDescription read;
  if (!EffectBinary::Read(bytes.data(), bytes.size(), &read, &errors) || !(read == effect)) abort();
  return 0;
}
