/*
 * Turns a fixed-function key into a linked OpenGL program, looks up its uniforms once and prepares
 * it for versioned uploads. Building and destroying both call OpenGL, so a suitable context must
 * be current.
 */
#include "platform/d3d9/FixedFunctionProgram.h"

#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/GlslProgram.h"
#include "platform/d3d9/ShaderGenerator.h"

// The caller owns the result and must handle null, which means linking failed.
FixedFunctionProgram* FixedFunctionProgram::Build(const FixedFunctionKey& key) {
  unsigned program = LinkGlslProgram(ShaderGenerator::VertexShader(key), ShaderGenerator::FragmentShader(key),
                                     "fixed-function");
  return program ? new FixedFunctionProgram(program) : nullptr;
}

FixedFunctionProgram::FixedFunctionProgram(unsigned program) : program_(program) {
  auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
  // Filled by position, so this order must match the members of Locations. They are all int, so a
  // swapped pair would still compile. A uniform the program does not use gets -1.
  locations_ = {at("u_worldViewProjection"),
                at("u_worldView"),
                at("u_world"),
                at("u_normalMatrix"),
                at("u_viewport"),
                at("u_depthRange"),
                at("u_lightPosition"),
                at("u_lightDirection"),
                at("u_lightDiffuse"),
                at("u_lightSpecular"),
                at("u_lightAmbient"),
                at("u_lightAttenuation"),
                at("u_lightSpot"),
                at("u_materialDiffuse"),
                at("u_materialAmbient"),
                at("u_materialSpecular"),
                at("u_materialEmissive"),
                at("u_materialPower"),
                at("u_ambient"),
                at("u_fog"),
                at("u_fogColor"),
                at("u_textureFactor"),
                at("u_stageConstant"),
                at("u_alphaReference"),
                at("u_pointSize"),
                at("u_clipPlane"),
                at("u_textureMatrix")};
  // Texture stage N samples from unit N. The setting is stored in the program, so once is enough.
  for (int stage = 0; stage < 8; ++stage) {
    std::string name = "u_texture" + std::to_string(stage);
    GLint location = at(name.c_str());
    if (location >= 0) glProgramUniform1i(program, location, stage);
  }
  // A starting version that real counters should not reach, so Stale reports every group on first
  // use.
  for (uint64_t& version : seen_) version = ~0ull;
}

FixedFunctionProgram::~FixedFunctionProgram() { glDeleteProgram(program_); }
