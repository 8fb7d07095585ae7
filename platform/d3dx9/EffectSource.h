// Reads effect source text (".fx") into an effect description and checks it.
// Problems are reported as lines "<source name>(<line>): error: <problem>".
#pragma once

#include <string>

#include "platform/d3dx9/EffectDescription.h"
#include "platform/d3dx9/EffectLexer.h"
#include "platform/d3dx9/EffectStateNames.h"

class EffectSource {
 public:
  // Parses and checks text; false with the messages in *errors. The parser
  // stops at its first problem; the checker reports every problem it finds.
  static bool Compile(const std::string& text, const std::string& sourceName, EffectDescription* effect,
                      std::string* errors);

 private:
  using Token = EffectLexer::Token;
  EffectSource(const std::string& text, const std::string& sourceName);

  bool ParseFile(EffectDescription* effect);
  bool ParseParameter(EffectParameterType type, EffectDescription* effect);
  bool ParseDefault(EffectParameter* parameter);
  bool ParseScalar(EffectParameterType type, uint32_t* slot);
  bool ParseAnnotations(std::vector<EffectAnnotation>* annotations);
  bool ParseAnnotation(EffectAnnotation* annotation);
  bool ParseSampler(EffectSamplerType type, EffectDescription* effect);
  bool ParseSamplerStates(EffectSampler* sampler);
  bool ParseShader(EffectShaderStage stage, EffectDescription* effect);
  bool ParseTechnique(EffectDescription* effect);
  bool ParsePass(const EffectDescription& effect, EffectPass* pass);
  bool ParseAssignment(const EffectDescription& effect, EffectPass* pass);
  bool ParseShaderReference(const EffectDescription& effect, EffectShaderStage stage, uint32_t* index);
  bool ParseState(const std::string& name, EffectPass* pass);
  bool ParseStateValue(const EffectStateNames::State& state, std::vector<EffectStateAssignment>* states);

  bool ReadFloat(const Token& token, float* value);
  bool ReadInteger(const Token& token, int64_t low, int64_t high, int64_t* value);
  const Token& Peek() const { return next_; }
  Token Take();
  bool IsPunctuation(char c) const;
  bool Expect(char c);
  bool ExpectWord(const char* what, std::string* word);
  bool Fail(int line, const std::string& problem);

  EffectLexer lexer_;
  std::string sourceName_;
  Token next_;
  std::string errors_;
};
