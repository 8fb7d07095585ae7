#include "platform/d3d9/FixedFunctionProgram.h"

#include <cstdio>

#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/ShaderGenerator.h"

namespace {

GLuint Compile(GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    fprintf(stderr, "d3d9: fixed-function shader does not compile: %s\n%s\n", log, text);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(GLuint vertex, GLuint fragment) {
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    fprintf(stderr, "d3d9: fixed-function program does not link: %s\n", log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace

FixedFunctionProgram* FixedFunctionProgram::Build(const FixedFunctionKey& key) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, ShaderGenerator::VertexShader(key));
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, ShaderGenerator::FragmentShader(key));
  if (!vertex || !fragment) {
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return nullptr;
  }
  GLuint program = Link(vertex, fragment);
  return program ? new FixedFunctionProgram(program) : nullptr;
}

FixedFunctionProgram::FixedFunctionProgram(unsigned program) : program_(program) {
  auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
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
  for (int stage = 0; stage < 8; ++stage) {
    std::string name = "u_texture" + std::to_string(stage);
    GLint location = at(name.c_str());
    if (location >= 0) glProgramUniform1i(program, location, stage);
  }
  for (uint64_t& version : seen_) version = ~0ull;
}

FixedFunctionProgram::~FixedFunctionProgram() { glDeleteProgram(program_); }
