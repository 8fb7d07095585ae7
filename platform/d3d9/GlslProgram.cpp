/*
 * Makes a linked GL program from two GLSL sources, compiling them only when the program cache has
 * nothing usable for them. On a miss the two stages are compiled, linked and, on success, stored
 * under the same sources for the next run. A failed compile or link logs the driver's message and
 * yields 0.
 */
#include "platform/d3d9/GlslProgram.h"

#include <cstdio>

#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/ProgramCache.h"

const char kCoverViewportVertexSource[] =
    "#version 450 core\n"
    "void main() {\n"
    "  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));\n"
    "  gl_Position = vec4(corner, 0.0, 1.0);\n"
    "}\n";

namespace {

GLuint Compile(GLenum type, const std::string& source, const char* what) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[2048];
  glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
  fprintf(stderr, "d3d9: %s shader does not compile: %s\n%s\n", what, log, text);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

unsigned LinkGlslProgram(const std::string& vertexSource, const std::string& fragmentSource,
                         const char* what) {
  ProgramCache cache = ProgramCache::ForUser();
  if (GLuint kept = cache.Load(vertexSource, fragmentSource, "")) return kept;
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, what);
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, what);
  // Both stages are compiled before either result is tested, so one call logs the errors of both;
  // glDeleteShader ignores the 0 of a failed stage.
  if (!vertex || !fragment) {
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // The hint takes effect at the next link, so it has to be set before glLinkProgram.
  ProgramCache::PrepareForLink(program);
  glLinkProgram(program);
  // The shaders are still attached, so this merely flags them; GL frees them together with the
  // program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) {
    cache.Store(vertexSource, fragmentSource, "", program);
    return program;
  }
  char log[2048];
  glGetProgramInfoLog(program, sizeof(log), nullptr, log);
  fprintf(stderr, "d3d9: %s program does not link: %s\n", what, log);
  glDeleteProgram(program);
  return 0;
}
