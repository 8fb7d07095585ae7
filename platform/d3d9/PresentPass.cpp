#include "platform/d3d9/PresentPass.h"

#include <cstdio>

#include "platform/d3d9/GlHeaders.h"
#include "platform/window/Window.h"

namespace {

const char* kVertexSource =
    "#version 450 core\n"
    "void main() {\n"
    "  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));\n"
    "  gl_Position = vec4(corner, 0.0, 1.0);\n"
    "}\n";
// The ramp holds the top byte of each 16-bit entry, as a display's 8-bit
// scan-out would use it.
const char* kFragmentSource =
    "#version 450 core\n"
    "uniform sampler2D u_backBuffer;\n"
    "uniform sampler2D u_ramp;\n"
    "layout(location = 0) out vec4 o_color;\n"
    "void main() {\n"
    "  vec3 c = texelFetch(u_backBuffer, ivec2(gl_FragCoord.xy), 0).rgb;\n"
    "  ivec3 i = ivec3(floor(clamp(c, 0.0, 1.0) * 255.0 + 0.5));\n"
    "  o_color = vec4(texelFetch(u_ramp, ivec2(i.r, 0), 0).r, texelFetch(u_ramp, ivec2(i.g, 0), 0).g,\n"
    "                 texelFetch(u_ramp, ivec2(i.b, 0), 0).b, 1.0);\n"
    "}\n";
// An identity ramp (every entry's top byte its index) changes nothing: the
// back buffer is copied without the three lookups a pixel.
const char* kCopySource =
    "#version 450 core\n"
    "uniform sampler2D u_backBuffer;\n"
    "layout(location = 0) out vec4 o_color;\n"
    "void main() { o_color = vec4(texelFetch(u_backBuffer, ivec2(gl_FragCoord.xy), 0).rgb, 1.0); }\n";

GLuint CompileStage(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// Zero (with a message) when the program does not link.
GLuint LinkProgram(const char* fragmentSource) {
  GLuint vertex = CompileStage(GL_VERTEX_SHADER, kVertexSource);
  GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource);
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return program;
  fprintf(stderr, "d3d9: the presentation program does not link\n");
  glDeleteProgram(program);
  return 0;
}

}  // namespace

PresentPass::~PresentPass() {
  glDeleteProgram(program_);
  glDeleteProgram(copyProgram_);
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteTextures(1, &rampTexture_);
  glDeleteTextures(1, &frontTexture_);
  glDeleteFramebuffers(1, &frontFramebuffer_);
}

bool PresentPass::Init() {
  program_ = LinkProgram(kFragmentSource);
  copyProgram_ = LinkProgram(kCopySource);
  if (!program_ || !copyProgram_) return false;
  glProgramUniform1i(program_, glGetUniformLocation(program_, "u_backBuffer"), 0);
  glProgramUniform1i(program_, glGetUniformLocation(program_, "u_ramp"), 1);
  glProgramUniform1i(copyProgram_, glGetUniformLocation(copyProgram_, "u_backBuffer"), 0);
  glCreateVertexArrays(1, &vertexArray_);
  glCreateTextures(GL_TEXTURE_2D, 1, &rampTexture_);
  glTextureStorage2D(rampTexture_, 1, GL_RGBA8, 256, 1);
  glCreateFramebuffers(1, &frontFramebuffer_);
  return true;
}

void PresentPass::Resize(UINT width, UINT height) {
  if (width == width_ && height == height_ && frontTexture_) return;
  glDeleteTextures(1, &frontTexture_);
  glCreateTextures(GL_TEXTURE_2D, 1, &frontTexture_);
  glTextureStorage2D(frontTexture_, 1, GL_RGBA8, GLsizei(width), GLsizei(height));
  glTextureParameteri(frontTexture_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTextureParameteri(frontTexture_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glNamedFramebufferTexture(frontFramebuffer_, GL_COLOR_ATTACHMENT0, frontTexture_, 0);
  width_ = width;
  height_ = height;
}

void PresentPass::SetRamp(const D3DGAMMARAMP& ramp) {
  uint8_t texels[256 * 4];
  identity_ = true;
  for (int i = 0; i < 256; ++i) {
    texels[i * 4 + 0] = uint8_t(ramp.red[i] >> 8);
    texels[i * 4 + 1] = uint8_t(ramp.green[i] >> 8);
    texels[i * 4 + 2] = uint8_t(ramp.blue[i] >> 8);
    texels[i * 4 + 3] = 255;
    identity_ = identity_ && texels[i * 4] == i && texels[i * 4 + 1] == i && texels[i * 4 + 2] == i;
  }
  glTextureSubImage2D(rampTexture_, 0, 0, 0, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, texels);
}

void PresentPass::Run(unsigned backBuffer) {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frontFramebuffer_);
  glViewport(0, 0, GLsizei(width_), GLsizei(height_));
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  for (int i = 0; i < 6; ++i) glDisable(GL_CLIP_DISTANCE0 + i);
  glUseProgram(identity_ ? copyProgram_ : program_);
  glBindTextureUnit(0, backBuffer);
  glBindTextureUnit(1, rampTexture_);
  glBindSampler(0, 0);
  glBindSampler(1, 0);
  glBindVertexArray(vertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PresentPass::Show(const RECT* source, const RECT* dest, int windowWidth, int windowHeight) {
  GLint sx0 = 0, sy0 = 0, sx1 = GLint(width_), sy1 = GLint(height_);
  if (source) sx0 = source->left, sy0 = source->top, sx1 = source->right, sy1 = source->bottom;
  GLint dx0 = 0, dy0 = 0, dx1 = windowWidth, dy1 = windowHeight;
  if (dest) dx0 = dest->left, dy0 = dest->top, dx1 = dest->right, dy1 = dest->bottom;
  // The front image's first row is the top; the window's first row is the bottom.
  glBlitNamedFramebuffer(frontFramebuffer_, 0, sx0, sy0, sx1, sy1, dx0, windowHeight - dy0, dx1,
                         windowHeight - dy1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

void PresentPass::Read(std::vector<uint8_t>* bytes) {
  bytes->assign(size_t(width_) * height_ * 4, 0);
  glGetTextureImage(frontTexture_, 0, GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(bytes->size()), bytes->data());
}
