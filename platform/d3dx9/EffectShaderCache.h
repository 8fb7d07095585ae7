// The compiled shader objects of one effect, one per shader body, set of
// defines and clip-plane variant (vertex stages), so techniques that share a body with the same defines compile it
// once (and report its errors once). Needs the device's context current when
// used and when destroyed.
#pragma once

#include <map>
#include <string>

#include "platform/d3dx9/EffectDescription.h"

class EffectShaderCache {
 public:
  EffectShaderCache() = default;
  ~EffectShaderCache();
  EffectShaderCache(const EffectShaderCache&) = delete;
  EffectShaderCache& operator=(const EffectShaderCache&) = delete;

  // The shader object of shader `index` compiled for `pass`, writing the
  // user clip distances when `clipPlanes` (EffectGlsl); 0 when it does not
  // compile (messages appended to *errors the first time).
  unsigned Shader(const EffectDescription& effect, const EffectTechnique& technique, const EffectPass& pass,
                  uint32_t index, bool clipPlanes, std::string* errors);

 private:
  std::map<std::string, unsigned> shaders_;
};
