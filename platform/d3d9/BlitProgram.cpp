/*
 * Copies a rectangle of a texture level by drawing one triangle whose fragment shader turns each
 * pixel position back into a texel. Draw builds the program and samplers at the first copy that
 * isn't empty, then sets a plain raster state and a viewport equal to the target rectangle, which
 * confines the triangle. It restores nothing: raster state, viewport, program, vertex array and
 * texture unit 0 stay as the copy left them, so later draws must set what they need.
 */
#include "platform/d3d9/BlitProgram.h"

#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/GlslProgram.h"
#include "platform/window/Window.h"

namespace {

// Each pixel centre maps to the place in the source a framebuffer blit
// would sample.
const char* kFragmentSource =
    "#version 450 core\n"
    "uniform sampler2D u_source;\n"
    "uniform vec2 u_sourceOrigin;\n"
    "uniform vec2 u_destOrigin;\n"
    "uniform vec2 u_scale;\n"
    "uniform vec2 u_levelSize;\n"
    "uniform float u_level;\n"
    "layout(location = 0) out vec4 o_color;\n"
    "void main() {\n"
    "  vec2 texel = u_sourceOrigin + (gl_FragCoord.xy - u_destOrigin) * u_scale;\n"
    "  o_color = textureLod(u_source, texel / u_levelSize, u_level);\n"
    "}\n";

// A bound sampler object overrides the texture's own filter and wrap settings. Clamping keeps
// bilinear reads at a border from blending in the opposite edge.
GLuint MakeSampler(GLint minify, GLint magnify) {
  GLuint sampler = 0;
  glCreateSamplers(1, &sampler);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minify);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magnify);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return sampler;
}

}  // namespace

void SetPlainRasterState() {
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  for (int i = 0; i < 6; ++i) glDisable(GL_CLIP_DISTANCE0 + i);
}

// OpenGL ignores the name 0, so a program that was never built deletes nothing.
BlitProgram::~BlitProgram() {
  glDeleteProgram(program_);
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteSamplers(2, samplers_);
}

bool BlitProgram::Build() {
  // A failed link is remembered, so later copies return at once instead of compiling again.
  if (program_ || failed_) return program_ != 0;
  program_ = LinkGlslProgram(kCoverViewportVertexSource, kFragmentSource, "copy");
  failed_ = program_ == 0;
  if (failed_) return false;
  // Unit 0 is where Draw binds the texture and the sampler.
  glProgramUniform1i(program_, glGetUniformLocation(program_, "u_source"), 0);
  sourceOrigin_ = glGetUniformLocation(program_, "u_sourceOrigin");
  destOrigin_ = glGetUniformLocation(program_, "u_destOrigin");
  scale_ = glGetUniformLocation(program_, "u_scale");
  levelSize_ = glGetUniformLocation(program_, "u_levelSize");
  level_ = glGetUniformLocation(program_, "u_level");
  glCreateVertexArrays(1, &vertexArray_);
  // An explicit level: the mipmap filters reach it, and sample within it
  // as the plain filters would.
  samplers_[0] = MakeSampler(GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST);
  samplers_[1] = MakeSampler(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR);
  return true;
}

void BlitProgram::Draw(const Source& source, const RECT& from, const RECT& to, bool linear,
                       int windowHeight) {
  GLsizei width = GLsizei(to.right - to.left), height = GLsizei(to.bottom - to.top);
  // An empty or reversed target copies nothing; a reversed source gives a negative scale and so a
  // mirrored copy.
  if (width <= 0 || height <= 0 || !Build()) return;
  float scaleX = float(from.right - from.left) / float(width);
  float scaleY = float(from.bottom - from.top) / float(height);
  float destY = float(to.top);
  GLint viewportY = GLint(to.top);
  // Counts rows from the bottom. In a 600 high window, top 100 and bottom 300 put the viewport at
  // y 300 and destY at 500; unscaled, the top row's centre 499.5 gives (499.5 - 500) * -1 = 0.5,
  // the first source row.
  if (windowHeight > 0) {
    destY = float(windowHeight - to.top);
    viewportY = GLint(windowHeight - to.bottom);
    scaleY = -scaleY;
  }
  SetPlainRasterState();
  glViewport(GLint(to.left), viewportY, width, height);
  glUseProgram(program_);
  glProgramUniform2f(program_, sourceOrigin_, float(from.left), float(from.top));
  glProgramUniform2f(program_, destOrigin_, float(to.left), destY);
  glProgramUniform2f(program_, scale_, scaleX, scaleY);
  glProgramUniform2f(program_, levelSize_, float(source.width), float(source.height));
  glProgramUniform1f(program_, level_, float(source.level));
  glBindTextureUnit(0, source.texture);
  glBindSampler(0, samplers_[linear ? 1 : 0]);
  glBindVertexArray(vertexArray_);
  // The vertex array has no attributes, but the core profile won't draw without one bound.
  glDrawArrays(GL_TRIANGLES, 0, 3);
}
