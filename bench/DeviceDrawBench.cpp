// 10,000 small draws a frame with state changes between them (world matrix,
// texture factor, blending every 100th draw) through the device layer,
// beside the same geometry and changes drawn with raw OpenGL in the same
// context. Prints both frame times and the ratio.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "platform/d3d9/D3D9.h"
#include "tests/support/device/LayerDevice.h"

namespace {

const int kDraws = 10000;
const UINT kSize = 256;

struct Vertex {
  float x, y, z;
  D3DCOLOR color;
};

struct Scene {
  test::LayerDevice layer;
  IDirect3DDevice9* device = nullptr;
  IDirect3DVertexBuffer9* buffer = nullptr;
  Vertex vertices[kDraws * 4];
  D3DMATRIX worlds[kDraws];
  D3DCOLOR factors[kDraws];
};

Scene* g_scene = nullptr;
double g_layerSeconds = 0.0, g_rawSeconds = 0.0;

D3DMATRIX Translation(float x, float y) {
  D3DMATRIX m = {};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  m._41 = x;
  m._42 = y;
  return m;
}

bool BuildScene(Scene* scene) {
  if (!scene->layer.Create(kSize, kSize)) return false;
  scene->device = scene->layer.device;
  for (int i = 0; i < kDraws; ++i) {
    Vertex* quad = &scene->vertices[i * 4];
    quad[0] = {-0.01f, 0.01f, 0.5f, 0xFFFFFFFF};
    quad[1] = {0.01f, 0.01f, 0.5f, 0xFFFFFFFF};
    quad[2] = {-0.01f, -0.01f, 0.5f, 0xFFFFFFFF};
    quad[3] = {0.01f, -0.01f, 0.5f, 0xFFFFFFFF};
    scene->worlds[i] = Translation(float(i % 100) / 50.0f - 1.0f, float(i / 100) / 50.0f - 1.0f);
    scene->factors[i] = 0xFF000000u | (uint32_t(i) * 2654435761u & 0xFFFFFFu);
  }
  scene->device->CreateVertexBuffer(sizeof(scene->vertices), 0, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_MANAGED,
                                    &scene->buffer, nullptr);
  void* data = nullptr;
  scene->buffer->Lock(0, 0, &data, 0);
  memcpy(data, scene->vertices, sizeof(scene->vertices));
  scene->buffer->Unlock();
  return true;
}

void LayerFrame(Scene* scene) {
  IDirect3DDevice9* d = scene->device;
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  d->BeginScene();
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  d->SetStreamSource(0, scene->buffer, 0, sizeof(Vertex));
  for (int i = 0; i < kDraws; ++i) {
    if (i % 100 == 0) d->SetRenderState(D3DRS_ALPHABLENDENABLE, (i / 100) & 1);
    d->SetTransform(D3DTS_WORLD, &scene->worlds[i]);
    d->SetRenderState(D3DRS_TEXTUREFACTOR, scene->factors[i]);
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, UINT(i * 4), 2);
  }
  d->EndScene();
  d->Present(nullptr, nullptr, nullptr, nullptr);
  glFinish();
}

void DeviceLayer(benchmark::State& state) {
  if (!g_scene) {
    state.SkipWithError("no device");
    return;
  }
  // The first frame generates and compiles the program.
  LayerFrame(g_scene);
  for (auto _ : state) LayerFrame(g_scene);
}
BENCHMARK(DeviceLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same quads, colours and changes with one fixed program.
struct RawGl {
  GLuint program = 0, vertexArray = 0, buffer = 0, framebuffer = 0, color = 0, depth = 0;
  GLint worldLocation = -1, factorLocation = -1;
};

GLuint Shader(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

RawGl BuildRawGl(const Scene& scene) {
  RawGl raw;
  raw.program = glCreateProgram();
  glAttachShader(
      raw.program,
      Shader(GL_VERTEX_SHADER,
             "#version 450 core\n"
             "layout(location = 0) in vec3 a_position;\n"
             "layout(location = 4) in vec4 a_color;\n"
             "uniform mat4 u_world;\n"
             "out vec4 v_color;\n"
             "void main() { gl_Position = u_world * vec4(a_position, 1.0); v_color = a_color; }\n"));
  glAttachShader(raw.program, Shader(GL_FRAGMENT_SHADER,
                                     "#version 450 core\n"
                                     "in vec4 v_color;\n"
                                     "uniform vec4 u_factor;\n"
                                     "layout(location = 0) out vec4 o_color;\n"
                                     "void main() { o_color = v_color * u_factor; }\n"));
  glLinkProgram(raw.program);
  raw.worldLocation = glGetUniformLocation(raw.program, "u_world");
  raw.factorLocation = glGetUniformLocation(raw.program, "u_factor");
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
  glCreateTextures(GL_TEXTURE_2D, 1, &raw.color);
  glTextureStorage2D(raw.color, 1, GL_RGB8, kSize, kSize);
  glCreateRenderbuffers(1, &raw.depth);
  glNamedRenderbufferStorage(raw.depth, GL_DEPTH24_STENCIL8, kSize, kSize);
  glCreateFramebuffers(1, &raw.framebuffer);
  glNamedFramebufferTexture(raw.framebuffer, GL_COLOR_ATTACHMENT0, raw.color, 0);
  glNamedFramebufferRenderbuffer(raw.framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, raw.depth);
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
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(raw.program);
  glBindVertexArray(raw.vertexArray);
  for (int i = 0; i < kDraws; ++i) {
    if (i % 100 == 0) ((i / 100) & 1) ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    glUniformMatrix4fv(raw.worldLocation, 1, GL_FALSE, &scene.worlds[i].m[0][0]);
    D3DCOLOR c = scene.factors[i];
    glUniform4f(raw.factorLocation, float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                float(c & 0xFF) / 255.0f, float(c >> 24) / 255.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, i * 4, 4);
  }
  glFinish();
}

void RawOpenGlBaseline(benchmark::State& state) {
  if (!g_scene) {
    state.SkipWithError("no device");
    return;
  }
  RawGl raw = BuildRawGl(*g_scene);
  RawFrame(*g_scene, raw);
  for (auto _ : state) RawFrame(*g_scene, raw);
  // The device re-sends its OpenGL state after a present.
  g_scene->device->Present(nullptr, nullptr, nullptr, nullptr);
}
BENCHMARK(RawOpenGlBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's mean real time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      double seconds = run.GetAdjustedRealTime() / 1000.0;
      if (run.benchmark_name() == "DeviceLayer/real_time") g_layerSeconds = seconds;
      if (run.benchmark_name() == "RawOpenGlBaseline/real_time") g_rawSeconds = seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  static Scene scene;
  if (BuildScene(&scene)) g_scene = &scene;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (g_layerSeconds > 0.0 && g_rawSeconds > 0.0) {
    printf("device layer %.3f ms/frame, raw OpenGL %.3f ms/frame, ratio %.2f\n", g_layerSeconds * 1000.0,
           g_rawSeconds * 1000.0, g_layerSeconds / g_rawSeconds);
  }
  if (g_scene) {
    scene.buffer->Release();
    scene.layer.Release();
  }
  return 0;
}
