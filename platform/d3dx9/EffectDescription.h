// The checked, in-memory form of one effect: its parameters, samplers, shader
// bodies and techniques. The effect source parser produces it, the compiled
// effect file stores it, and the effect runtime builds its GL programs from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class EffectParameterType : uint32_t { Bool, Int, Float, Float2, Float3, Float4, Float4x4, Texture };
enum class EffectAnnotationType : uint32_t { Bool, Int, Float, String };
enum class EffectSamplerType : uint32_t { Texture2D, Cube };
enum class EffectShaderStage : uint32_t { Vertex, Pixel };

struct EffectAnnotation {
  EffectAnnotationType type = EffectAnnotationType::Int;
  std::string name;
  std::string text;  // the value of a string annotation
  float number = 0;  // the value of any other annotation
};

struct EffectParameter {
  int line = 0;
  EffectParameterType type = EffectParameterType::Float;
  std::string name;
  uint32_t elements = 0;  // array length; 0 for a single value
  std::string semantic;   // empty without one
  std::vector<EffectAnnotation> annotations;
  // The default in 4-byte slots (float bits for the float types, the value for
  // bool and int), elements x components long; empty means all zero.
  std::vector<uint32_t> defaultValue;
};

// A render state (D3DRS_ value) of a pass, or a sampler state (D3DSAMP_
// value) of a sampler, and its value as the device takes it.
struct EffectStateAssignment {
  int line = 0;
  uint32_t state = 0;
  uint32_t value = 0;
};

// A sampler reads the texture bound to one device stage; its states are set
// on that stage when a pass that reads it begins.
struct EffectSampler {
  int line = 0;
  EffectSamplerType type = EffectSamplerType::Texture2D;
  std::string name;
  uint32_t stage = 0;
  std::vector<EffectStateAssignment> states;
};

// A GLSL body, compiled by the runtime with the pass's defines in front.
struct EffectShader {
  int line = 0;  // the source line on which the body starts
  EffectShaderStage stage = EffectShaderStage::Vertex;
  std::string name;
  std::string source;
};

struct EffectDefine {
  std::string name;
  int32_t value = 0;
};

struct EffectPass {
  int line = 0;
  std::string name;
  uint32_t vertexShader = 0;  // indices into the shader list
  uint32_t pixelShader = 0;
  std::vector<EffectDefine> defines;
  std::vector<EffectStateAssignment> states;
};

struct EffectTechnique {
  int line = 0;
  std::string name;
  std::vector<EffectPass> passes;
};

struct EffectDescription {
  std::string sourceName;  // the file the effect was written in, for messages
  std::vector<EffectParameter> parameters;
  std::vector<EffectSampler> samplers;
  std::vector<EffectShader> shaders;
  std::vector<EffectTechnique> techniques;
};

// Components of one element of a parameter type (16 for a matrix, 0 for a texture).
uint32_t EffectParameterComponents(EffectParameterType type);
// The samplers (indices in order) that a pass's shaders name; the pass's
// shader indices must be valid.
std::vector<uint32_t> EffectPassSamplers(const EffectDescription& effect, const EffectPass& pass);

bool operator==(const EffectAnnotation& a, const EffectAnnotation& b);
bool operator==(const EffectParameter& a, const EffectParameter& b);
bool operator==(const EffectSampler& a, const EffectSampler& b);
bool operator==(const EffectShader& a, const EffectShader& b);
bool operator==(const EffectDefine& a, const EffectDefine& b);
bool operator==(const EffectStateAssignment& a, const EffectStateAssignment& b);
bool operator==(const EffectPass& a, const EffectPass& b);
bool operator==(const EffectTechnique& a, const EffectTechnique& b);
bool operator==(const EffectDescription& a, const EffectDescription& b);
