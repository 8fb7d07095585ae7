// 10,000 small draws a frame with state changes between them (world matrix,
// texture factor, blending every 100th draw) through the device layer,
// beside the same geometry and changes drawn with raw OpenGL in the same
// context. Prints the ratio of the frame times.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include "bench/QuadGrid.h"
#include "bench/RatioReporter.h"
#include "bench/RawGlQuads.h"
#include "tests/support/device/LayerDevice.h"

namespace {

// Builds one grid of quads and draws it two ways in one OpenGL context: through the Direct3D-style
// device and with direct GL calls. Both frames take the same matrices, factors and vertex ranges
// from the grid, and both end in glFinish so that the GL work is inside the measured time. Because
// the two share the context, the raw side changes state the device doesn't know of, and a present
// has to follow raw work before the device draws again. Each benchmark draws one frame before its
// timed loop.
const UINT kSize = 256;

const char* kVertexShader =
    "#version 450 core\n"
    "layout(location = 0) in vec3 a_position;\n"
    "layout(location = 4) in vec4 a_color;\n"
    "uniform mat4 u_world;\n"
    "out vec4 v_color;\n"
    "void main() { gl_Position = u_world * vec4(a_position, 1.0); v_color = a_color; }\n";
// Multiplying colour by factor matches the MODULATE of TFACTOR and DIFFUSE that LayerFrame sets
// for colour.
const char* kFragmentShader =
    "#version 450 core\n"
    "in vec4 v_color;\n"
    "uniform vec4 u_factor;\n"
    "layout(location = 0) out vec4 o_color;\n"
    "void main() { o_color = v_color * u_factor; }\n";

struct Scene {
  test::LayerDevice layer;
  IDirect3DVertexBuffer9* buffer = nullptr;
  QuadGrid grid;
  RawGlQuads raw;
  int worldLocation = -1, factorLocation = -1;
};

Scene* g_scene = nullptr;

bool BuildScene(Scene* scene) {
  // The layer comes first: the raw program and buffers need the context it creates.
  if (!scene->layer.Create(kSize, kSize)) return false;
  scene->buffer = scene->grid.CreateBuffer(scene->layer.device);
  if (!scene->buffer || !scene->raw.Build(scene->grid, kVertexShader, kFragmentShader, kSize)) return false;
  scene->worldLocation = scene->raw.Uniform("u_world");
  scene->factorLocation = scene->raw.Uniform("u_factor");
  // The device takes its OpenGL state over again after a present.
  return SUCCEEDED(scene->layer.device->Present(nullptr, nullptr, nullptr, nullptr));
}

void LayerFrame(Scene* scene) {
  IDirect3DDevice9* d = scene->layer.device;
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  d->BeginScene();
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d->SetFVF(QuadGrid::Fvf);
  d->SetStreamSource(0, scene->buffer, 0, sizeof(QuadGrid::Vertex));
  for (int i = 0; i < QuadGrid::Draws; ++i) {
    // Draws 0 to 99 are opaque, 100 to 199 blended, and so on. Draw 0 also switches blending off
    // again after the previous frame, whose last hundred left it on.
    if (i % 100 == 0) d->SetRenderState(D3DRS_ALPHABLENDENABLE, (i / 100) & 1);
    d->SetTransform(D3DTS_WORLD, &scene->grid.worlds[i]);
    d->SetRenderState(D3DRS_TEXTUREFACTOR, scene->grid.factors[i]);
    // A strip of two triangles uses four vertices, so draw 3 starts at vertex 12 and uses 12 to
    // 15.
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, UINT(i * 4), 2);
  }
  d->EndScene();
  d->Present(nullptr, nullptr, nullptr, nullptr);
  glFinish();
}

void DeviceLayer(benchmark::State& state) {
  if (!g_scene) return state.SkipWithError("no device");
  // The first frame generates and compiles the program.
  LayerFrame(g_scene);
  for (auto _ : state) LayerFrame(g_scene);
}

// Baseline: the same quads, colours and changes with one fixed program.
void RawFrame(const Scene& scene) {
  scene.raw.BeginFrame();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (int i = 0; i < QuadGrid::Draws; ++i) {
    if (i % 100 == 0) ((i / 100) & 1) ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    // No transpose is needed: Direct3D stores rows for a vector on the left, and GL reads the same
    // memory as columns for a vector on the right. The translation in m[3][0] to m[3][2] becomes
    // the fourth column.
    glUniformMatrix4fv(scene.worldLocation, 1, GL_FALSE, &scene.grid.worlds[i].m[0][0]);
    // D3DCOLOR holds alpha in the top byte, then red, green and blue: 0x80FF4000 becomes about
    // (1.0, 0.25, 0.0, 0.5) in the shader's order.
    D3DCOLOR c = scene.grid.factors[i];
    glUniform4f(scene.factorLocation, float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                float(c & 0xFF) / 255.0f, float(c >> 24) / 255.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, i * 4, 4);
  }
  glFinish();
}

void RawOpenGlBaseline(benchmark::State& state) {
  if (!g_scene) return state.SkipWithError("no device");
  RawFrame(*g_scene);
  for (auto _ : state) RawFrame(*g_scene);
  // Gives the context back to the device; without this, a DeviceLayer run that follows could draw
  // with the state left by RawFrame.
  g_scene->layer.device->Present(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  static Scene scene;
  if (BuildScene(&scene)) g_scene = &scene;
  RatioReporter ratios;
  ratios.AddPair("10,000 draws a frame through the layer beside raw OpenGL", {"DeviceLayer", DeviceLayer},
                 {"RawOpenGlBaseline", RawOpenGlBaseline},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); });
  ratios.RunPairs(&argc, argv);
  // The buffer was created by the layer's device, so it is released before the layer.
  if (scene.buffer) scene.buffer->Release();
  scene.layer.Release();
  return 0;
}
