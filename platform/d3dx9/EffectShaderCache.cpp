/*
 * Compiles an effect's shaders on demand and keeps the GL objects, keyed by text, until the cache
 * is destroyed.
 */
#include "platform/d3dx9/EffectShaderCache.h"

#include "platform/d3d9/GlHeaders.h"
#include "platform/d3dx9/EffectGlsl.h"

EffectShaderCache::~EffectShaderCache() {
  for (const auto& entry : shaders_) glDeleteShader(entry.second);
}

unsigned EffectShaderCache::Shader(const EffectDescription& effect, const EffectTechnique& technique,
                                   const EffectPass& pass, uint32_t index, bool clipPlanes,
                                   std::string* errors) {
  // Shader 3 with clip planes and a define A = 1 gets the key "3 clipped A=1". Defines count in
  // their written order, and the effect is not part of the key, so a cache serves one effect.
  std::string key = std::to_string(index) + (clipPlanes ? " clipped" : "");
  for (const EffectDefine& define : pass.defines)
    key += ' ' + define.name + '=' + std::to_string(define.value);
  auto found = shaders_.find(key);
  if (found != shaders_.end()) return found->second;
  const EffectShader& shader = effect.shaders[index];
  bool vertex = shader.stage == EffectShaderStage::Vertex;
  unsigned name = EffectGlsl::Compile(EffectGlsl::ShaderSource(effect, pass, shader, clipPlanes), vertex,
                                      effect.sourceName, EffectGlsl::PassContext(technique, pass), errors);
  // A failed compile is kept as 0, so later requests return 0 without new messages.
  shaders_.emplace(key, name);
  return name;
}
