/*
 * Builds the OpenGL objects for drawing the quad grid offscreen, then binds them for each frame.
 * Build needs a current context and creates buffers, textures and framebuffer without binding
 * them; BeginFrame leaves the program and vertex array bound, ready for uniforms and draws.
 */
#include "bench/RawGlQuads.h"

// Must precede the GL headers, or glext.h declares no prototypes for the newer entry points.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

GLuint Shader(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

}  // namespace

bool RawGlQuads::Build(const QuadGrid& grid, const char* vertexShader, const char* fragmentShader,
                       UINT size) {
  size_ = size;
  program = glCreateProgram();
  GLuint vertex = Shader(GL_VERTEX_SHADER, vertexShader),
         fragment = Shader(GL_FRAGMENT_SHADER, fragmentShader);
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  glCreateBuffers(1, &buffer_);
  glNamedBufferData(buffer_, sizeof(grid.vertices), grid.vertices, GL_STATIC_DRAW);
  glCreateVertexArrays(1, &vertexArray_);
  glEnableVertexArrayAttrib(vertexArray_, 0);
  glVertexArrayAttribFormat(vertexArray_, 0, 3, GL_FLOAT, GL_FALSE, 0);
  glVertexArrayAttribBinding(vertexArray_, 0, 0);
  glEnableVertexArrayAttrib(vertexArray_, 4);
  // D3DCOLOR 0xAARRGGBB lies in little-endian memory as B, G, R, A, hence GL_BGRA; it starts at
  // byte 12, after three floats.
  glVertexArrayAttribFormat(vertexArray_, 4, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 12);
  glVertexArrayAttribBinding(vertexArray_, 4, 0);
  glVertexArrayVertexBuffer(vertexArray_, 0, buffer_, 0, sizeof(QuadGrid::Vertex));
  glCreateTextures(GL_TEXTURE_2D, 1, &color_);
  glTextureStorage2D(color_, 1, GL_RGB8, GLsizei(size), GLsizei(size));
  glCreateRenderbuffers(1, &depth_);
  glNamedRenderbufferStorage(depth_, GL_DEPTH24_STENCIL8, GLsizei(size), GLsizei(size));
  glCreateFramebuffers(1, &framebuffer_);
  glNamedFramebufferTexture(framebuffer_, GL_COLOR_ATTACHMENT0, color_, 0);
  glNamedFramebufferRenderbuffer(framebuffer_, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // A shader that failed to compile surfaces here as a failed link.
  return linked == GL_TRUE;
}

void RawGlQuads::BeginFrame() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, GLsizei(size_), GLsizei(size_));
  // glClear leaves depth untouched while the depth mask is off, so it is switched on first.
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glUseProgram(program);
  glBindVertexArray(vertexArray_);
}

int RawGlQuads::Uniform(const char* name) const { return glGetUniformLocation(program, name); }
