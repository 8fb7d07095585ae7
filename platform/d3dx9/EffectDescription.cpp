/*
 * Answers questions about an effect description: how many slots a parameter type takes, which
 * samplers a pass reads, and whether two descriptions are equal. Sampler use is found from the
 * text, by collecting the words of both shader bodies and looking up the sampler names among them.
 * Equality works member by member, from the description down through its lists, and includes line
 * numbers, so the same effect with its lines moved compares unequal.
 */
#include "platform/d3dx9/EffectDescription.h"

#include <cctype>
#include <set>

namespace {

// The words of a shader body.
std::set<std::string> Words(const std::string& source) {
  std::set<std::string> words;
  std::string word;
  // The added space ends a word that reaches the end of the body, which would otherwise be lost.
  // "texture(base, uv).rgb" gives texture, base, uv and rgb.
  for (char c : source + " ") {
    if (isalnum(static_cast<unsigned char>(c)) || c == '_') {
      word += c;
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  return words;
}

}  // namespace

uint32_t EffectParameterComponents(EffectParameterType type) {
  switch (type) {
    case EffectParameterType::Bool:
    case EffectParameterType::Int:
    case EffectParameterType::Float:
      return 1;
    case EffectParameterType::Float2:
      return 2;
    case EffectParameterType::Float3:
      return 3;
    case EffectParameterType::Float4:
      return 4;
    case EffectParameterType::Float4x4:
      return 16;
    case EffectParameterType::Texture:
      return 0;
  }
  // Reached for a value outside the enum, which then counts as having no components.
  return 0;
}

// Whole words are compared, so "baseMap" does not count as a use of "base". The bodies are not
// parsed: a name in a GLSL comment counts as a use. A sampler named in both shaders is listed
// once.
std::vector<uint32_t> EffectPassSamplers(const EffectDescription& effect, const EffectPass& pass) {
  std::set<std::string> words = Words(effect.shaders[pass.vertexShader].source);
  const std::set<std::string> pixelWords = Words(effect.shaders[pass.pixelShader].source);
  words.insert(pixelWords.begin(), pixelWords.end());
  std::vector<uint32_t> read;
  for (size_t i = 0; i < effect.samplers.size(); i++) {
    if (words.count(effect.samplers[i].name)) read.push_back(static_cast<uint32_t>(i));
  }
  return read;
}

bool operator==(const EffectAnnotation& a, const EffectAnnotation& b) {
  // Text and number are both compared whatever the type, so a leftover value in the unused one
  // makes two annotations differ.
  return a.type == b.type && a.name == b.name && a.text == b.text && a.number == b.number;
}

bool operator==(const EffectParameter& a, const EffectParameter& b) {
  return a.line == b.line && a.type == b.type && a.name == b.name && a.elements == b.elements &&
         a.semantic == b.semantic && a.annotations == b.annotations && a.defaultValue == b.defaultValue;
}

bool operator==(const EffectSampler& a, const EffectSampler& b) {
  return a.line == b.line && a.type == b.type && a.name == b.name && a.stage == b.stage &&
         a.states == b.states;
}

bool operator==(const EffectShader& a, const EffectShader& b) {
  return a.line == b.line && a.stage == b.stage && a.name == b.name && a.source == b.source;
}

bool operator==(const EffectDefine& a, const EffectDefine& b) {
  return a.name == b.name && a.value == b.value;
}

bool operator==(const EffectStateAssignment& a, const EffectStateAssignment& b) {
  return a.line == b.line && a.state == b.state && a.value == b.value;
}

bool operator==(const EffectPass& a, const EffectPass& b) {
  return a.line == b.line && a.name == b.name && a.vertexShader == b.vertexShader &&
         a.pixelShader == b.pixelShader && a.defines == b.defines && a.states == b.states;
}

bool operator==(const EffectTechnique& a, const EffectTechnique& b) {
  return a.line == b.line && a.name == b.name && a.passes == b.passes;
}

bool operator==(const EffectDescription& a, const EffectDescription& b) {
  return a.sourceName == b.sourceName && a.parameters == b.parameters && a.samplers == b.samplers &&
         a.shaders == b.shaders && a.techniques == b.techniques;
}
