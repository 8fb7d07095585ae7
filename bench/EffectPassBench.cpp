// 10,000 effect pass cycles a frame (BeginPass, SetMatrix, CommitChanges,
// DrawPrimitive, EndPass) through the effect runtime and the device, beside
// the same draws and matrix uploads with raw OpenGL in the same context.
// Prints the ratio of the frame times.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/QuadGrid.h"
#include "bench/RatioReporter.h"
#include "bench/RawGlQuads.h"
#include "platform/d3dx9/D3DX9Effect.h"
#include "tests/support/device/LayerDevice.h"

namespace {

// Compiles a small effect and an equivalent raw GL program, then draws the same grid of quads
// through each in a shared context. The effect side opens the technique once a frame and runs a
// full pass cycle for each quad, while the raw side only uploads a matrix and draws. Both wait for
// GL to finish within the frame. A present after raw work lets the device take its state over
// again before the effect side runs.
const UINT kSize = 256;

// The matrix stands on the right of the position, so Direct3D's row-vector matrices can be used as
// they are. Tint has a default and is never set from the code, so it leaves the colours unchanged.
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

struct Scene {
  test::LayerDevice layer;
  IDirect3DVertexBuffer9* buffer = nullptr;
  ID3DXEffect* effect = nullptr;
  QuadGrid grid;
  RawGlQuads raw;
  int matrixLocation = -1;
};

Scene* g_scene = nullptr;

// Repeats the effect's arithmetic, including the multiplication by a tint of 1, so both vertex
// shaders do the same work.
const char* kVertexShader =
    "#version 450 core\n"
    "layout(location = 0) in vec4 a_position;\n"
    "layout(location = 4) in vec4 a_color;\n"
    "uniform mat4 u_matrix;\n"
    "uniform vec4 u_tint;\n"
    "out vec4 v_color;\n"
    "void main() { gl_Position = a_position * u_matrix; v_color = a_color * u_tint; }\n";
const char* kFragmentShader =
    "#version 450 core\n"
    "in vec4 v_color;\n"
    "layout(location = 0) out vec4 o_color;\n"
    "void main() { o_color = v_color; }\n";

bool BuildScene(Scene* scene) {
  if (!scene->layer.Create(kSize, kSize)) return false;
  IDirect3DDevice9* device = scene->layer.device;
  // The length passed is that of the text without its terminating zero.
  if (FAILED(D3DXCreateEffect(device, kEffect, UINT(strlen(kEffect)), nullptr, nullptr, 0, nullptr,
                              &scene->effect, nullptr))) {
    return false;
  }
  scene->buffer = scene->grid.CreateBuffer(device);
  if (!scene->buffer || !scene->raw.Build(scene->grid, kVertexShader, kFragmentShader, kSize)) return false;
  scene->matrixLocation = scene->raw.Uniform("u_matrix");
  // Uniform values stay with the program, so one upload before the first frame is enough. The
  // glProgramUniform call also works without binding the program.
  glProgramUniform4f(scene->raw.program, scene->raw.Uniform("u_tint"), 1, 1, 1, 1);
  // The device takes its OpenGL state over again after a present.
  return SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr));
}

void EffectFrame(Scene* scene) {
  IDirect3DDevice9* d = scene->layer.device;
  ID3DXEffect* e = scene->effect;
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  d->BeginScene();
  d->SetFVF(QuadGrid::Fvf);
  d->SetStreamSource(0, scene->buffer, 0, sizeof(QuadGrid::Vertex));
  e->SetTechnique("Single");
  UINT passes = 0;
  // Begin reports the number of passes; the technique has just one, so the loop uses pass 0
  // directly.
  e->Begin(&passes, 0);
  for (int i = 0; i < QuadGrid::Draws; ++i) {
    e->BeginPass(0);
    // The parameter is named by string for each draw, so finding it by name is part of the
    // measured cost.
    e->SetMatrix("matWorldViewProj", &scene->grid.worlds[i]);
    // The matrix changes after BeginPass, and in D3DX such a change reaches the device only
    // through CommitChanges. Without it the draw could use the previous quad's matrix.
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
  if (!g_scene) return state.SkipWithError("no device or effect");
  EffectFrame(g_scene);
  for (auto _ : state) EffectFrame(g_scene);
}

// Baseline: the same quads and matrices with one program and plain uniform updates.
void RawFrame(const Scene& scene) {
  scene.raw.BeginFrame();
  // Matches CULLMODE = NONE in the effect, so that quads of either winding are drawn on both
  // sides.
  glDisable(GL_CULL_FACE);
  for (int i = 0; i < QuadGrid::Draws; ++i) {
    // GL_TRUE transposes on upload, so the shader sees the Direct3D matrix with its rows intact
    // and a_position * u_matrix gives the effect's result. The translation in m[3] stays in the
    // fourth row. Changing the flag or the multiplication order alone would misplace the quads.
    glUniformMatrix4fv(scene.matrixLocation, 1, GL_TRUE, &scene.grid.worlds[i].m[0][0]);
    glDrawArrays(GL_TRIANGLE_STRIP, i * 4, 4);
  }
  glFinish();
}

void RawOpenGlBaseline(benchmark::State& state) {
  if (!g_scene) return state.SkipWithError("no device or effect");
  RawFrame(*g_scene);
  for (auto _ : state) RawFrame(*g_scene);
  // Lets the device reclaim the context before EffectFrame may run again.
  g_scene->layer.device->Present(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  static Scene scene;
  if (BuildScene(&scene)) g_scene = &scene;
  RatioReporter ratios;
  ratios.AddPair("10,000 effect pass cycles a frame beside raw OpenGL", {"EffectPasses", EffectPasses},
                 {"RawOpenGlBaseline", RawOpenGlBaseline},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); });
  ratios.RunPairs(&argc, argv);
  // The effect and the buffer belong to the layer's device, so both are released before it.
  if (scene.effect) scene.effect->Release();
  if (scene.buffer) scene.buffer->Release();
  scene.layer.Release();
  return 0;
}
