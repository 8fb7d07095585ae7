/*
 * Draws the back buffer into an RGBA8 front texture with one triangle, then has the blit program
 * scale that texture into the window. Init comes first, since Resize attaches the front texture to
 * the framebuffer made there. SetRamp fills the lookup texture and decides which of the two
 * programs Run uses, so it belongs before the first Run. Show and Read both take the front texture
 * as Run left it.
 */
#include "platform/d3d9/PresentPass.h"

#include "platform/d3d9/BlitProgram.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/GlslProgram.h"
#include "platform/window/Window.h"

namespace {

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

}  // namespace

// Needs the GL context current. GL ignores names of 0, so this also suits an object whose Init
// failed or that never had a Resize.
PresentPass::~PresentPass() {
  glDeleteProgram(program_);
  glDeleteProgram(copyProgram_);
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteTextures(1, &rampTexture_);
  glDeleteTextures(1, &frontTexture_);
  glDeleteFramebuffers(1, &frontFramebuffer_);
}

bool PresentPass::Init() {
  program_ = LinkGlslProgram(kCoverViewportVertexSource, kFragmentSource, "presentation");
  copyProgram_ = LinkGlslProgram(kCoverViewportVertexSource, kCopySource, "presentation copy");
  if (!program_ || !copyProgram_) return false;
  // Sampler uniforms are program state, so they are set once here; the numbers must match the
  // texture units Run binds.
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
  // An unchanged size keeps the texture and its picture; testing the name as well makes the first
  // call create one.
  if (width == width_ && height == height_ && frontTexture_) return;
  // glTextureStorage2D fixes a texture's size for good, so a new size takes a new texture, which
  // must be attached again below.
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
    // The reduced bytes are compared, so entry 128 passes with 0x8000 as well as 0x80FF. One
    // differing entry in any channel keeps the result false for the rest of the loop.
    identity_ = identity_ && texels[i * 4] == i && texels[i * 4 + 1] == i && texels[i * 4 + 2] == i;
  }
  glTextureSubImage2D(rampTexture_, 0, 0, 0, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, texels);
}

void PresentPass::Run(unsigned backBuffer) {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frontFramebuffer_);
  glViewport(0, 0, GLsizei(width_), GLsizei(height_));
  SetPlainRasterState();
  glUseProgram(identity_ ? copyProgram_ : program_);
  glBindTextureUnit(0, backBuffer);
  glBindTextureUnit(1, rampTexture_);
  // A sampler object left on the unit by an earlier draw would override the texture's own
  // parameters.
  glBindSampler(0, 0);
  glBindSampler(1, 0);
  glBindVertexArray(vertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PresentPass::Show(BlitProgram& blit, const RECT* source, const RECT* dest, int windowWidth,
                       int windowHeight) {
  RECT from = {0, 0, LONG(width_), LONG(height_)}, to = {0, 0, windowWidth, windowHeight};
  if (source) from = *source;
  if (dest) to = *dest;
  // The window's framebuffer: a viewport on it also makes drivers that get
  // no resize notice from the server (Mesa's software rasteriser) take its
  // new size.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  blit.Draw({frontTexture_, 0, width_, height_}, from, to, true, windowHeight);
}

void PresentPass::Read(std::vector<uint8_t>* bytes) {
  // Four bytes a pixel, so 640 by 480 takes 1,228,800 bytes. Such rows meet GL's default pack
  // alignment of 4 and carry no padding.
  bytes->assign(size_t(width_) * height_ * 4, 0);
  glGetTextureImage(frontTexture_, 0, GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(bytes->size()), bytes->data());
}
