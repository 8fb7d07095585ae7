// Effect source text and compiled effects of any shape: the parser, checker and
// compiled-effect reader must refuse them with a message or accept them, and
// an accepted source must survive its compiled form. The GLSL put together
// for its passes (and for screen-space draws) and the reading of driver
// messages must cope with any body and any log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/d3dx9/EffectBinary.h"
#include "platform/d3dx9/EffectGlsl.h"
#include "platform/d3dx9/EffectSource.h"

namespace {

void ReadAsCompiled(const uint8_t* data, size_t size) {
  EffectDescription effect;
  std::string errors;
  if (!EffectBinary::Read(data, size, &effect, &errors) && errors.empty()) abort();
}

void CompileAsSource(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  EffectDescription effect;
  std::string errors;
  if (!EffectSource::Compile(text, "Fuzz.fx", &effect, &errors)) {
    if (errors.empty()) abort();
    return;
  }
  for (const EffectTechnique& technique : effect.techniques) {
    for (const EffectPass& pass : technique.passes) {
      if (EffectGlsl::ShaderSource(effect, pass, effect.shaders[pass.vertexShader], true).empty()) abort();
      if (EffectGlsl::ScreenVertexSource(effect.shaders[pass.pixelShader]).empty()) abort();
    }
  }
  std::string bytes = EffectBinary::Write(effect);
  EffectDescription read;
  if (!EffectBinary::Read(bytes.data(), bytes.size(), &read, &errors) || !(read == effect)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAsCompiled(data, size);
  CompileAsSource(data, size);
  std::string log(reinterpret_cast<const char*>(data), size);
  if (EffectGlsl::Messages(log, "Fuzz.fx", 1, "technique T, pass P").empty()) abort();
  return 0;
}
