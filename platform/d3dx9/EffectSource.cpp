/*
 * Turns effect text into an EffectDescription by recursive descent with one token of lookahead.
 * Compile runs ParseFile, which picks a Parse method by the first word of each declaration; these
 * read through Take, Expect and ExpectWord and append an item to the effect once it is complete.
 * Parsing ends at the first problem: Fail writes the message and returns false, and the callers
 * pass that false up. Only a text that parses to its end reaches EffectChecker. Passes refer to
 * shaders by index, so a shader must be declared before the technique that uses it.
 */
#include "platform/d3dx9/EffectSource.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/d3dx9/EffectChecker.h"

namespace {

struct TypeName {
  const char* name;
  EffectParameterType type;
};

const TypeName kParameterTypes[] = {
    {"bool", EffectParameterType::Bool},         {"int", EffectParameterType::Int},
    {"float", EffectParameterType::Float},       {"float2", EffectParameterType::Float2},
    {"float3", EffectParameterType::Float3},     {"float4", EffectParameterType::Float4},
    {"float4x4", EffectParameterType::Float4x4}, {"texture", EffectParameterType::Texture},
};

const int64_t kInt32Low = -2147483648LL;
const int64_t kInt32High = 2147483647LL;
const int64_t kUint32High = 4294967295LL;
const int64_t kMostElements = 1024;

// Copies the bits, not the number, so floats can share 32-bit slots with integers: 1.0f becomes
// 0x3F800000.
uint32_t FloatBits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Names a token for an error message; strings and shader bodies are not quoted because they can be
// long or span lines.
std::string Describe(const EffectLexer::Token& token) {
  switch (token.kind) {
    case EffectLexer::Kind::End:
      return "the end of the file";
    case EffectLexer::Kind::String:
      return "a string";
    case EffectLexer::Kind::ShaderBody:
      return "a shader body";
    default:
      return "'" + token.text + "'";
  }
}

}  // namespace

bool EffectSource::Compile(const std::string& text, const std::string& sourceName, EffectDescription* effect,
                           std::string* errors) {
  EffectSource source(text, sourceName);
  *effect = EffectDescription();
  effect->sourceName = sourceName;
  if (!source.ParseFile(effect)) {
    *errors = source.errors_;
    // *effect may hold the declarations read before the error, so it is not usable after false.
    return false;
  }
  return EffectChecker::Check(*effect, errors);
}

// Reads the first token ahead, since Peek and the Expect methods look at next_ without fetching
// it.
EffectSource::EffectSource(const std::string& text, const std::string& sourceName)
    : lexer_(text), sourceName_(sourceName) {
  next_ = lexer_.Next();
}

bool EffectSource::ParseFile(EffectDescription* effect) {
  while (Peek().kind != EffectLexer::Kind::End) {
    std::string word;
    int line = Peek().line;
    if (!ExpectWord("a parameter type, sampler, shader or technique", &word)) return false;
    bool parsed = false;
    // known separates an unknown word, reported below, from a declaration that failed and has
    // already written its own message.
    bool known = true;
    if (word == "sampler") {
      parsed = ParseSampler(EffectSamplerType::Texture2D, effect);
    } else if (word == "samplerCUBE") {
      parsed = ParseSampler(EffectSamplerType::Cube, effect);
    } else if (word == "vertexshader") {
      parsed = ParseShader(EffectShaderStage::Vertex, effect);
    } else if (word == "pixelshader") {
      parsed = ParseShader(EffectShaderStage::Pixel, effect);
    } else if (word == "technique") {
      parsed = ParseTechnique(effect);
    } else {
      known = false;
      for (const TypeName& type : kParameterTypes) {
        if (word == type.name) {
          known = true;
          parsed = ParseParameter(type.type, effect);
        }
      }
    }
    if (!known) return Fail(line, "'" + word + "' is not a parameter type, sampler, shader or technique");
    if (!parsed) return false;
  }
  return true;
}

// type name ['[' count ']'] [':' semantic] ['<' annotations '>'] ['=' default] ';'
bool EffectSource::ParseParameter(EffectParameterType type, EffectDescription* effect) {
  EffectParameter parameter;
  parameter.type = type;
  parameter.line = Peek().line;
  if (!ExpectWord("a parameter name", &parameter.name)) return false;
  if (IsPunctuation('[')) {
    Take();
    // The count must be 1 to 1024, so an explicit [0] is refused.
    int64_t count;
    if (!ReadInteger(Take(), 1, kMostElements, &count) || !Expect(']')) return false;
    parameter.elements = static_cast<uint32_t>(count);
  }
  if (IsPunctuation(':')) {
    Take();
    if (!ExpectWord("a semantic", &parameter.semantic)) return false;
  }
  if (IsPunctuation('<') && !ParseAnnotations(&parameter.annotations)) return false;
  if (IsPunctuation('=')) {
    Take();
    if (!ParseDefault(&parameter)) return false;
  }
  if (!Expect(';')) return false;
  effect->parameters.push_back(parameter);
  return true;
}

// A single scalar, or a flat brace list holding every slot of the parameter.
bool EffectSource::ParseDefault(EffectParameter* parameter) {
  int line = Peek().line;
  if (parameter->type == EffectParameterType::Texture) return Fail(line, "a texture takes no default");
  // A parameter without a count is taken as one element. A float3 needs 3 values, a float3 array
  // of 2 needs 3 * 2 = 6.
  uint32_t slots = EffectParameterComponents(parameter->type) * std::max<uint32_t>(parameter->elements, 1);
  bool list = IsPunctuation('{');
  if (list) Take();
  // A list longer than the parameter stops at its first extra value.
  for (;;) {
    uint32_t slot;
    if (!ParseScalar(parameter->type, &slot)) return false;
    parameter->defaultValue.push_back(slot);
    // For a float4, {1, 2, 3, 4, 5} stops after the fifth value, which is enough to prove the list
    // too long and bounds what a huge list can store.
    if (!list || parameter->defaultValue.size() > slots || !IsPunctuation(',')) break;
    Take();
  }
  // An overlong list skips the closing brace, so the error below speaks of the number of values
  // and not of a missing '}'.
  if (list && parameter->defaultValue.size() <= slots && !Expect('}')) return false;
  // This also refuses a single scalar for a wider parameter: float4 with the default 1 has one
  // value where four are needed.
  if (parameter->defaultValue.size() != slots) {
    return Fail(line, "the default of '" + parameter->name + "' needs " + std::to_string(slots) + " value" +
                          (slots == 1 ? "" : "s"));
  }
  return true;
}

bool EffectSource::ParseScalar(EffectParameterType type, uint32_t* slot) {
  Token token = Take();
  if (type == EffectParameterType::Bool) {
    if (token.kind != EffectLexer::Kind::Word || (token.text != "true" && token.text != "false")) {
      return Fail(token.line, "expected true or false, found " + Describe(token));
    }
    *slot = token.text == "true" ? 1 : 0;
    return true;
  }
  // The slot holds the two's complement bits, so -1 is stored as 0xFFFFFFFF.
  if (type == EffectParameterType::Int) {
    int64_t value;
    if (!ReadInteger(token, kInt32Low, kInt32High, &value)) return false;
    *slot = static_cast<uint32_t>(static_cast<int32_t>(value));
    return true;
  }
  float value;
  if (!ReadFloat(token, &value)) return false;
  *slot = FloatBits(value);
  return true;
}

// The caller has already seen the '<' that the first Take removes. At the end of the file the loop
// stops, because ParseAnnotation finds no word and fails.
bool EffectSource::ParseAnnotations(std::vector<EffectAnnotation>* annotations) {
  Take();
  while (!IsPunctuation('>')) {
    EffectAnnotation annotation;
    if (!ParseAnnotation(&annotation)) return false;
    annotations->push_back(annotation);
  }
  Take();
  return true;
}

// type name '=' value ';' with type string, bool, int or float.
bool EffectSource::ParseAnnotation(EffectAnnotation* annotation) {
  std::string type;
  int line = Peek().line;
  if (!ExpectWord("an annotation type or '>'", &type)) return false;
  if (!ExpectWord("an annotation name", &annotation->name) || !Expect('=')) return false;
  Token value = Take();
  if (type == "string") {
    if (value.kind != EffectLexer::Kind::String)
      return Fail(value.line, "expected a string, found " + Describe(value));
    annotation->type = EffectAnnotationType::String;
    annotation->text = value.text;
  } else if (type == "bool") {
    if (value.kind != EffectLexer::Kind::Word || (value.text != "true" && value.text != "false")) {
      return Fail(value.line, "expected true or false, found " + Describe(value));
    }
    annotation->type = EffectAnnotationType::Bool;
    // Bool, int and float annotations share the number field; true is stored as 1.0f.
    annotation->number = value.text == "true" ? 1.0f : 0.0f;
  } else if (type == "int") {
    int64_t number;
    if (!ReadInteger(value, kInt32Low, kInt32High, &number)) return false;
    annotation->type = EffectAnnotationType::Int;
    annotation->number = static_cast<float>(number);
  } else if (type == "float") {
    annotation->type = EffectAnnotationType::Float;
    if (!ReadFloat(value, &annotation->number)) return false;
  } else {
    return Fail(line, "'" + type + "' is not an annotation type (string, bool, int or float)");
  }
  return Expect(';');
}

// sampler name ':' stage ['=' sampler_state '{' { STATE '=' value ';' } '}'] ';'
bool EffectSource::ParseSampler(EffectSamplerType type, EffectDescription* effect) {
  EffectSampler sampler;
  sampler.type = type;
  sampler.line = Peek().line;
  int64_t stage;
  if (!ExpectWord("a sampler name", &sampler.name) || !Expect(':')) return false;
  // Stages run from 0 to 7; the value is range-checked as 64 bits before it is narrowed below.
  if (!ReadInteger(Take(), 0, 7, &stage)) return false;
  if (IsPunctuation('=') && !ParseSamplerStates(&sampler)) return false;
  if (!Expect(';')) return false;
  sampler.stage = static_cast<uint32_t>(stage);
  effect->samplers.push_back(sampler);
  return true;
}

// Starts on the '=' its caller has seen and leaves the ';' after the closing brace to that caller.
bool EffectSource::ParseSamplerStates(EffectSampler* sampler) {
  Take();
  std::string word;
  int line = Peek().line;
  if (!ExpectWord("sampler_state", &word)) return false;
  if (word != "sampler_state") return Fail(line, "expected sampler_state, found '" + word + "'");
  if (!Expect('{')) return false;
  while (!IsPunctuation('}')) {
    line = Peek().line;
    if (!ExpectWord("a sampler state or '}'", &word)) return false;
    const EffectStateNames::State* state = EffectStateNames::FindSampler(word);
    if (!state) return Fail(line, "'" + word + "' is not a sampler state");
    // States are kept in written order, and a repeated one is added again, not replaced.
    if (!ParseStateValue(*state, &sampler->states)) return false;
  }
  Take();
  return true;
}

// vertexshader|pixelshader name %{ GLSL %}
bool EffectSource::ParseShader(EffectShaderStage stage, EffectDescription* effect) {
  EffectShader shader;
  shader.stage = stage;
  if (!ExpectWord("a shader name", &shader.name)) return false;
  // The lexer delivers everything between %{ and %} as one token, so the GLSL is not parsed here.
  Token body = Take();
  if (body.kind != EffectLexer::Kind::ShaderBody) {
    return Fail(body.line, "expected a shader body between %{ and %}, found " + Describe(body));
  }
  // The line of the body, not of the shader's name.
  shader.line = body.line;
  shader.source = body.text;
  effect->shaders.push_back(shader);
  return true;
}

// technique name '{' { pass name '{' assignments '}' } '}'
bool EffectSource::ParseTechnique(EffectDescription* effect) {
  EffectTechnique technique;
  technique.line = Peek().line;
  if (!ExpectWord("a technique name", &technique.name) || !Expect('{')) return false;
  while (!IsPunctuation('}')) {
    std::string word;
    int line = Peek().line;
    if (!ExpectWord("'pass' or '}'", &word)) return false;
    if (word != "pass") return Fail(line, "expected 'pass' or '}', found '" + word + "'");
    EffectPass pass;
    // The pass gets the effect as read so far, which is what limits it to shaders declared
    // earlier.
    if (!ParsePass(*effect, &pass)) return false;
    technique.passes.push_back(pass);
  }
  Take();
  effect->techniques.push_back(technique);
  return true;
}

bool EffectSource::ParsePass(const EffectDescription& effect, EffectPass* pass) {
  pass->line = Peek().line;
  pass->vertexShader = pass->pixelShader = static_cast<uint32_t>(effect.shaders.size());
  if (!ExpectWord("a pass name", &pass->name) || !Expect('{')) return false;
  while (!IsPunctuation('}')) {
    if (!ParseAssignment(effect, pass)) return false;
  }
  Take();
  return true;
}

// VertexShader = name; PixelShader = name; Define NAME = integer; STATE = value;
bool EffectSource::ParseAssignment(const EffectDescription& effect, EffectPass* pass) {
  std::string key;
  if (!ExpectWord("a state name or '}'", &key)) return false;
  if (key == "VertexShader" || key == "PixelShader") {
    EffectShaderStage stage = key == "VertexShader" ? EffectShaderStage::Vertex : EffectShaderStage::Pixel;
    uint32_t* index = key == "VertexShader" ? &pass->vertexShader : &pass->pixelShader;
    // The && chain keeps the order '=', name, ';' and stops at the first part that fails, so just
    // one message is written.
    return Expect('=') && ParseShaderReference(effect, stage, index) && Expect(';');
  }
  if (key == "Define") {
    EffectDefine define;
    int64_t value;
    if (!ExpectWord("a define name", &define.name) || !Expect('=')) return false;
    // Define values are whole numbers in the signed 32-bit range; a name is not accepted here.
    if (!ReadInteger(Take(), kInt32Low, kInt32High, &value) || !Expect(';')) return false;
    define.value = static_cast<int32_t>(value);
    pass->defines.push_back(define);
    return true;
  }
  return ParseState(key, pass);
}

bool EffectSource::ParseShaderReference(const EffectDescription& effect, EffectShaderStage stage,
                                        uint32_t* index) {
  int line = Peek().line;
  std::string name;
  if (!ExpectWord("a shader name", &name)) return false;
  for (size_t i = 0; i < effect.shaders.size(); i++) {
    // Name and stage must both match, so a vertex and a pixel shader may share a name. Between two
    // of the same stage the first one wins.
    if (effect.shaders[i].name == name && effect.shaders[i].stage == stage) {
      *index = static_cast<uint32_t>(i);
      return true;
    }
  }
  const char* kind = stage == EffectShaderStage::Vertex ? "vertex" : "pixel";
  return Fail(line, "no " + std::string(kind) + " shader named '" + name + "' before this pass");
}

bool EffectSource::ParseState(const std::string& name, EffectPass* pass) {
  int line = Peek().line;
  const EffectStateNames::State* state = EffectStateNames::Find(name);
  if (!state) return Fail(line, "'" + name + "' is not a render state a pass can set");
  return ParseStateValue(*state, &pass->states);
}

// '=' value ';' where the value is a number or a name of the state's kind.
bool EffectSource::ParseStateValue(const EffectStateNames::State& state,
                                   std::vector<EffectStateAssignment>* states) {
  if (!Expect('=')) return false;
  Token value = Take();
  EffectStateAssignment assignment{value.line, state.state, 0};
  using Kind = EffectStateNames::ValueKind;
  // A float state keeps the bits of the number in its 32-bit value and takes no names. The other
  // kinds accept a whole number that IsValidValue allows, or a name that ValueByName knows.
  if (state.kind == Kind::Float) {
    float number;
    if (!ReadFloat(value, &number)) return false;
    assignment.value = FloatBits(number);
  } else if (value.kind == EffectLexer::Kind::Number) {
    int64_t number;
    // The range is unsigned here, so 0xFFFFFFFF is accepted and -1 is not.
    if (!ReadInteger(value, 0, kUint32High, &number)) return false;
    assignment.value = static_cast<uint32_t>(number);
    if (!EffectStateNames::IsValidValue(state, assignment.value)) {
      return Fail(value.line, value.text + " is not a value of " + state.name);
    }
  } else if (value.kind != EffectLexer::Kind::Word ||
             !EffectStateNames::ValueByName(state, value.text, &assignment.value)) {
    return Fail(value.line, Describe(value) + " is not a value of " + state.name);
  }
  states->push_back(assignment);
  return Expect(';');
}

bool EffectSource::ReadFloat(const Token& token, float* value) {
  if (token.kind == EffectLexer::Kind::Number) {
    std::string text = token.text;
    // strtof does not know the f suffix, so "1.5f" is read as "1.5".
    if (!text.empty() && (text.back() == 'f' || text.back() == 'F')) text.pop_back();
    char* end = nullptr;
    errno = 0;
    *value = strtof(text.c_str(), &end);
    bool hex = text.find_first_of("xX") != std::string::npos;
    // strtof would accept hexadecimal, which is refused here. The whole text must be used up, and
    // a number out of float's range fails through errno or isfinite.
    if (!hex && !text.empty() && *end == '\0' && errno == 0 && std::isfinite(*value)) return true;
  }
  return Fail(token.line, "expected a number, found " + Describe(token));
}

bool EffectSource::ReadInteger(const Token& token, int64_t low, int64_t high, int64_t* value) {
  if (token.kind == EffectLexer::Kind::Number) {
    const std::string& text = token.text;
    // Only the 0x prefix changes the base: "0x10" is 16, while "010" is ten and not octal.
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    char* end = nullptr;
    errno = 0;
    long long number = strtoll(text.c_str(), &end, hex ? 16 : 10);
    if (*end == '\0' && errno == 0 && number >= low && number <= high) {
      *value = number;
      return true;
    }
    // A whole number outside the limits gets a message naming them. One too large even for 64 bits
    // sets errno and falls through to the general message, as does text like "1.5".
    if (*end == '\0' && errno == 0) {
      return Fail(token.line, text + " is outside " + std::to_string(low) + ".." + std::to_string(high));
    }
  }
  return Fail(token.line, "expected a whole number, found " + Describe(token));
}

EffectLexer::Token EffectSource::Take() {
  Token token = next_;
  // The End and Bad tokens stay in next_ however often they are taken. Reading past the end is
  // therefore harmless, and Fail can still find the lexer's error after its token was taken.
  if (token.kind != EffectLexer::Kind::End && token.kind != EffectLexer::Kind::Bad) next_ = lexer_.Next();
  return token;
}

// Only looks at the next token; the caller removes it with Take.
bool EffectSource::IsPunctuation(char c) const {
  return next_.kind == EffectLexer::Kind::Punctuation && next_.text[0] == c;
}

// On a mismatch the token is left in place, so the message can describe it.
bool EffectSource::Expect(char c) {
  if (IsPunctuation(c)) {
    Take();
    return true;
  }
  return Fail(next_.line, "expected '" + std::string(1, c) + "', found " + Describe(next_));
}

// what is worded for the message, as in "expected a pass name, found '{'".
bool EffectSource::ExpectWord(const char* what, std::string* word) {
  if (next_.kind == EffectLexer::Kind::Word) {
    *word = Take().text;
    return true;
  }
  return Fail(next_.line, std::string("expected ") + what + ", found " + Describe(next_));
}

bool EffectSource::Fail(int line, const std::string& problem) {
  // A Bad token carries the lexer's own message in its text. It replaces the parser's problem,
  // which would merely say that something else was expected.
  if (next_.kind == EffectLexer::Kind::Bad) {
    line = next_.line;
    errors_ += sourceName_ + "(" + std::to_string(line) + "): error: " + next_.text + "\n";
  } else {
    errors_ += sourceName_ + "(" + std::to_string(line) + "): error: " + problem + "\n";
  }
  // The constant false lets callers report and give up in one return statement.
  return false;
}
