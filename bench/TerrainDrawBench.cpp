// A 256 x 256-cell terrain of four layers in patches, lit by an ambient and
// two directional lights and fogged, drawn every frame (ended by present and
// a GL finish), beside the same triangles in one plain draw. Prints the
// median ratio of interleaved pairs with its spread.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/RatioReporter.h"
#include "engine/assets/EffectManager.h"
#include "engine/assets/ModelManager.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "nodes/landscape/Terrain.h"
#include "nodes/objects/AmbientLight.h"
#include "nodes/objects/DirectionLight.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "tests/support/device/EngineDevice.h"

namespace {

const UINT kWidth = 640, kHeight = 480;
const int kPoints = 257;
const float kSize = 256.0f;

struct Bench {
  std::string folder;
  Terrain* terrain = nullptr;
  std::vector<SceneNode*> lights;
};

Bench* g_bench = nullptr;

bool StartDevice() {
  if (!test::StartEngineDevice(kWidth, kHeight) || !test::PresentImmediately()) return false;
  g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
  g_TextureManager.SetPacked(false);
  D3DXVECTOR3 eye(0, 40, -150), at(0, 0, 0), up(0, 1, 0);
  g_RenderDevice.SetCamera(eye, at, up);
  g_RenderDevice.SetPerspective(60.0f, 0.5f, 1000.0f);
  return true;
}

// A 64 x 64 picture of one colour with a little grain, as a BMP.
void WritePicture(const std::string& path, int red, int green, int blue) {
  const int size = 64, rowBytes = size * 3, dataSize = rowBytes * size;
  std::string file(54 + dataSize, '\0');
  auto put = [&file](int at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  file[0] = 'B';
  file[1] = 'M';
  put(2, 54 + dataSize, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, size, 4);
  put(22, size, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, dataSize, 4);
  for (int i = 0; i < size * size; ++i) {
    const int grain = CrtRand() % 32;
    file[54 + i * 3] = static_cast<char>(std::min(255, blue + grain));
    file[55 + i * 3] = static_cast<char>(std::min(255, green + grain));
    file[56 + i * 3] = static_cast<char>(std::min(255, red + grain));
  }
  ReplaceFileAtomically(path, file);
}

bool Prepare(Bench* bench) {
  char folder[] = "/tmp/terraindrawXXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0 || !StartDevice()) return false;
  bench->folder = folder;
  const std::string shaders = std::string(folder) + "/Data/Shaders/";
  const std::string pictures = std::string(folder) + "/Data/Textures/Terra/";
  CreateFolders(shaders);
  CreateFolders(pictures);
  std::string source;
  if (!ReadWholeFile(std::string(TESSARY_DATA_FOLDER) + "/Shaders/Terra.fx", &source)) return false;
  ReplaceFileAtomically(shaders + "Terra.fx", source);
  g_EffectManager.CompileFolder("Data\\Shaders");
  if (g_EffectManager.Find("Terra").index < 0) return false;
  WritePicture(pictures + "Black.bmp", 0, 0, 0);
  const char* names[] = {"Sand.bmp", "Grass.bmp", "Rock.bmp", "Earth.bmp"};
  const int colours[][3] = {{190, 170, 120}, {60, 110, 40}, {110, 106, 100}, {110, 80, 50}};
  for (int i = 0; i < 4; ++i) WritePicture(pictures + names[i], colours[i][0], colours[i][1], colours[i][2]);
  g_ModelManager.quiet = true;
  Terrain* terrain = static_cast<Terrain*>(Terrain::Descriptor()->Create());
  terrain->layerCount = 5;
  for (int i = 0; i < 4; ++i) {
    snprintf(terrain->layers[1 + i].TexName, sizeof terrain->layers[1 + i].TexName, "%s", names[i]);
    terrain->layers[1 + i].texture = g_TextureManager.Load(names[i], "Data/Textures/Terra/", true);
  }
  terrain->Resize(kSize, kSize, kPoints, kPoints);
  for (int r = 0; r < kPoints; ++r) {
    for (int c = 0; c < kPoints; ++c) {
      LandCell& cell = terrain->Cell(c, r);
      cell.Height = std::sin(cell.x * 0.05f) * 8.0f + std::cos(cell.z * 0.07f) * 5.0f;
      // Patches of 16 x 16 points, each on one of the four layers.
      cell.TextIndex = 1 + ((c / 16) + 2 * (r / 16)) % 4;
    }
  }
  terrain->fgDistance = 300.0f;
  terrain->RebuildChunks();
  terrain->Update(0.0f, 0);
  bench->terrain = terrain;
  AmbientLight* ambient = static_cast<AmbientLight*>(AmbientLight::Descriptor()->Create());
  ambient->color = Color4(0.2f, 0.2f, 0.2f, 1.0f);
  bench->lights.push_back(ambient);
  for (float angle : {2.6f, 3.6f}) {
    DirectionLight* light = static_cast<DirectionLight*>(DirectionLight::Descriptor()->Create());
    D3DXMatrixRotationX(&light->rotation, angle);
    bench->lights.push_back(light);
  }
  return true;
}

void EndFrame() {
  g_RenderDevice.EndScene();
  g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
  glFinish();
}

void DrawTerrainFrame() {
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  g_RenderDevice.BeginScene();
  g_bench->terrain->Render(0.0f, 0);
  EndFrame();
}

// The base mesh once, untextured, through the fixed-function pipeline.
void DrawPlainFrame() {
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  g_RenderDevice.BeginScene();
  g_RenderDevice.SetRenderState(D3DRS_LIGHTING, 0);
  g_RenderDevice.SetWorldMatrix(g_bench->terrain->world);
  const TerraChunk& chunk = g_bench->terrain->chunks[0];
  g_BufferManager.SetVertexBuffer(0, chunk.baseBuffer);
  g_TextureManager.SetTexture(0, TextureHandle());
  g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLELIST, 0, chunk.baseCount);
  EndFrame();
}

void TerrainFrames(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or effect");
  DrawTerrainFrame();
  for (auto _ : state) DrawTerrainFrame();
}

void PlainDrawBaseline(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or effect");
  DrawPlainFrame();
  for (auto _ : state) DrawPlainFrame();
}

}  // namespace

int main(int argc, char** argv) {
  static Bench bench;
  if (Prepare(&bench)) g_bench = &bench;
  RatioReporter ratios;
  ratios.AddPair(
      "256 x 256-cell terrain, 4 layers, 3 lights, fog beside one plain draw (target at most 1.3x)",
      {"TerrainFrames", TerrainFrames}, {"PlainDrawBaseline", PlainDrawBaseline},
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); });
  ratios.RunPairs(&argc, argv);
  if (bench.terrain) DestroyNode(bench.terrain);
  for (SceneNode* light : bench.lights) DestroyNode(light);
  for (EffectEntry& entry : g_EffectManager.entries) entry.effect->Release();
  g_EffectManager.entries.clear();
  if (!bench.folder.empty()) std::filesystem::remove_all(bench.folder);
  return 0;
}
