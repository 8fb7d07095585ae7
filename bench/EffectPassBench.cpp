// 10,000 effect pass cycles a frame (BeginPass, SetMatrix, CommitChanges,
// DrawPrimitive, EndPass) through the effect runtime and the device, beside
// the same draws and matrix uploads with raw OpenGL in the same context.
// Prints both frame times and the ratio.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "RatioReporter.h"
#include "platform/d3dx9/D3DX9Effect.h"
#include "tests/support/device/LayerDevice.h"

namespace {

const int kDraws = 10000;
const UINT kSize = 256;

const char* kEffect = R"FX(float4x4 matWorldViewProj;
float4 tint = {1, 1, 1, 1};
vertexshader VS %{
  in vec4 position;
  in vec4 color0;
  out vec4 color;
  void main() { gl_Position = position * matWorldViewProj; color = color0 * tint; }
%}
pixelshader PS %{
  in vec4 color;
  out vec4 result;
  void main() { result = color; }
%}
technique Single { pass P0 { VertexShader = VS; PixelShader = PS; ZENABLE = TRUE; CULLMODE = NONE; } }
)FX";

struct Vertex {
  float x, y, z;
  D3DCOLOR color;
};

struct Scene {
  test::LayerDevice layer;
  IDirect3DDevice9* device = nullptr;
  IDirect3DVertexBuffer9* buffer = nullptr;
  ID3DXEffect* effect = nullptr;
  Vertex vertices[kDraws * 4];
  D3DXMATRIX worlds[kDraws];
};

Scene* g_scene = nullptr;

D3DXMATRIX Translation(float x, float y) {
  D3DXMATRIX m;
  memset(&m, 0, sizeof(m));
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  m._41 = x;
  m._42 = y;
  return m;
}

bool BuildScene(Scene* scene) {
  if (!scene->layer.Create(kSize, kSize)) return false;
  scene->device = scene->layer.device;
  if (FAILED(D3DXCreateEffect(scene->device, kEffect, UINT(strlen(kEffect)), nullptr, nullptr, 0, nullptr,
                              &scene->effect, nullptr))) {
    return false;
  }
  for (int i = 0; i < kDraws; ++i) {
    Vertex* quad = &scene->vertices[i * 4];
    quad[0] = {-0.01f, 0.01f, 0.5f, 0xFFFFFFFF};
    quad[1] = {0.01f, 0.01f, 0.5f, 0xFFFFFFFF};
    quad[2] = {-0.01f, -0.01f, 0.5f, 0xFFFFFFFF};
    quad[3] = {0.01f, -0.01f, 0.5f, 0xFFFFFFFF};
    scene->worlds[i] = Translation(float(i % 100) / 50.0f - 1.0f, float(i / 100) / 50.0f - 1.0f);
  }
  scene->device->CreateVertexBuffer(sizeof(scene->vertices), 0, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_MANAGED,
                                    &scene->buffer, nullptr);
  void* data = nullptr;
  scene->buffer->Lock(0, 0, &data, 0);
  memcpy(data, scene->vertices, sizeof(scene->vertices));
  scene->buffer->Unlock();
  return true;
}

void EffectFrame(Scene* scene) {
  IDirect3DDevice9* d = scene->device;
  ID3DXEffect* e = scene->effect;
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  d->BeginScene();
  d->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  d->SetStreamSource(0, scene->buffer, 0, sizeof(Vertex));
  e->SetTechnique("Single");
  UINT passes = 0;
  e->Begin(&passes, 0);
  for (int i = 0; i < kDraws; ++i) {
    e->BeginPass(0);
    e->SetMatrix("matWorldViewProj", &scene->worlds[i]);
    e->CommitChanges();
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, UINT(i * 4), 2);
    e->EndPass();
  }
  e->End();
  d->EndScene();
  d->Present(nullptr, nullptr, nullptr, nullptr);
  glFinish();
}

void EffectPasses(benchmark::State& state) {
  if (!g_scene) {
    state.SkipWithError("no device or effect");
    return;
  }
  EffectFrame(g_scene);
  for (auto _ : state) EffectFrame(g_scene);
}
BENCHMARK(EffectPasses)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same quads and matrices with one program and plain uniform updates.
struct RawGl {
  GLuint program = 0, vertexArray = 0, buffer = 0, framebuffer = 0, color = 0, depth = 0;
  GLint matrixLocation = -1;
};

GLuint Shader(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

void BuildRawTargets(RawGl* raw) {
  glCreateTextures(GL_TEXTURE_2D, 1, &raw->color);
  glTextureStorage2D(raw->color, 1, GL_RGB8, kSize, kSize);
  glCreateRenderbuffers(1, &raw->depth);
  glNamedRenderbufferStorage(raw->depth, GL_DEPTH24_STENCIL8, kSize, kSize);
  glCreateFramebuffers(1, &raw->framebuffer);
  glNamedFramebufferTexture(raw->framebuffer, GL_COLOR_ATTACHMENT0, raw->color, 0);
  glNamedFramebufferRenderbuffer(raw->framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, raw->depth);
}

RawGl BuildRawGl(const Scene& scene) {
  RawGl raw;
  raw.program = glCreateProgram();
  glAttachShader(
      raw.program,
      Shader(GL_VERTEX_SHADER,
             "#version 450 core\n"
             "layout(location = 0) in vec4 a_position;\n"
             "layout(location = 4) in vec4 a_color;\n"
             "uniform mat4 u_matrix;\n"
             "uniform vec4 u_tint;\n"
             "out vec4 v_color;\n"
             "void main() { gl_Position = a_position * u_matrix; v_color = a_color * u_tint; }\n"));
  glAttachShader(raw.program, Shader(GL_FRAGMENT_SHADER,
                                     "#version 450 core\n"
                                     "in vec4 v_color;\n"
                                     "layout(location = 0) out vec4 o_color;\n"
                                     "void main() { o_color = v_color; }\n"));
  glLinkProgram(raw.program);
  raw.matrixLocation = glGetUniformLocation(raw.program, "u_matrix");
  glProgramUniform4f(raw.program, glGetUniformLocation(raw.program, "u_tint"), 1, 1, 1, 1);
  glCreateBuffers(1, &raw.buffer);
  glNamedBufferData(raw.buffer, sizeof(scene.vertices), scene.vertices, GL_STATIC_DRAW);
  glCreateVertexArrays(1, &raw.vertexArray);
  glEnableVertexArrayAttrib(raw.vertexArray, 0);
  glVertexArrayAttribFormat(raw.vertexArray, 0, 3, GL_FLOAT, GL_FALSE, 0);
  glVertexArrayAttribBinding(raw.vertexArray, 0, 0);
  glEnableVertexArrayAttrib(raw.vertexArray, 4);
  glVertexArrayAttribFormat(raw.vertexArray, 4, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 12);
  glVertexArrayAttribBinding(raw.vertexArray, 4, 0);
  glVertexArrayVertexBuffer(raw.vertexArray, 0, raw.buffer, 0, sizeof(Vertex));
  BuildRawTargets(&raw);
  return raw;
}

void RawFrame(const Scene& scene, const RawGl& raw) {
  glBindFramebuffer(GL_FRAMEBUFFER, raw.framebuffer);
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glUseProgram(raw.program);
  glBindVertexArray(raw.vertexArray);
  for (int i = 0; i < kDraws; ++i) {
    glUniformMatrix4fv(raw.matrixLocation, 1, GL_TRUE, &scene.worlds[i].m[0][0]);
    glDrawArrays(GL_TRIANGLE_STRIP, i * 4, 4);
  }
  glFinish();
}

void RawOpenGlBaseline(benchmark::State& state) {
  if (!g_scene) {
    state.SkipWithError("no device or effect");
    return;
  }
  RawGl raw = BuildRawGl(*g_scene);
  RawFrame(*g_scene, raw);
  for (auto _ : state) RawFrame(*g_scene, raw);
  // The device re-sends its OpenGL state after a present.
  g_scene->device->Present(nullptr, nullptr, nullptr, nullptr);
}
BENCHMARK(RawOpenGlBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  static Scene scene;
  if (BuildScene(&scene)) g_scene = &scene;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double effect = reporter.times["EffectPasses/real_time"],
         raw = reporter.times["RawOpenGlBaseline/real_time"];
  if (effect > 0.0 && raw > 0.0) {
    printf("effect passes %.3f ms/frame, raw OpenGL %.3f ms/frame, ratio %.2f\n", effect, raw, effect / raw);
  }
  if (scene.effect) scene.effect->Release();
  if (scene.buffer) scene.buffer->Release();
  scene.layer.Release();
  return 0;
}
