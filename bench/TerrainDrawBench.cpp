// A 256 x 256-cell terrain of four layers in patches, lit by an ambient and
// two directional lights and fogged, drawn every frame (ended by present and
// a GL finish), beside the same triangles in one plain draw. Prints the
// median ratio of interleaved pairs with its spread.
#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"
#include "bench/TerrainBenchScene.h"

namespace {

bench::TerrainBenchScene* g_scene = nullptr;

void DrawTerrainFrame() { g_scene->DrawFrame(); }

// The base mesh once, untextured, through the fixed-function pipeline.
void DrawPlainFrame() {
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  g_RenderDevice.BeginScene();
  g_RenderDevice.SetRenderState(D3DRS_LIGHTING, 0);
  g_RenderDevice.SetWorldMatrix(g_scene->terrain->world);
  const TerraChunk& chunk = g_scene->terrain->chunks[0];
  g_BufferManager.SetVertexBuffer(0, chunk.baseBuffer);
  g_TextureManager.SetTexture(0, TextureHandle());
  g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLELIST, 0, chunk.baseCount);
  bench::TerrainBenchScene::EndFrame();
}

void TerrainFrames(benchmark::State& state) {
  if (!g_scene) return state.SkipWithError("no device or effect");
  DrawTerrainFrame();
  for (auto _ : state) DrawTerrainFrame();
}

void PlainDrawBaseline(benchmark::State& state) {
  if (!g_scene) return state.SkipWithError("no device or effect");
  DrawPlainFrame();
  for (auto _ : state) DrawPlainFrame();
}

}  // namespace

int main(int argc, char** argv) {
  static bench::TerrainBenchScene scene;
  if (scene.Prepare({"Terra"})) g_scene = &scene;
  RatioReporter ratios;
  ratios.AddPair(
      "256 x 256-cell terrain, 4 layers, 3 lights, fog beside one plain draw (target at most 1.3x)",
      {"TerrainFrames", TerrainFrames}, {"PlainDrawBaseline", PlainDrawBaseline},
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); });
  ratios.RunPairs(&argc, argv);
  scene.Release();
  return 0;
}
