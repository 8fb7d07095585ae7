// The draw benchmark's 256 x 256-cell terrain dressed with 10,000 grass
// tufts over its grass patches and 50 turned decals, drawn every frame
// (ended by present and a GL finish), beside the same terrain bare. Prints
// the median ratio of interleaved pairs with its spread.
#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"
#include "bench/TerrainBenchScene.h"
#include "nodes/landscape/Decals.h"
#include "nodes/landscape/Grass.h"
#include "scene/GfxTypeDesc.h"
#include "tools/hudtextures/Canvas.h"

namespace {

// Measures what grass and decals add to a terrain frame by drawing the same scene with and without
// them. Dress writes the pictures, attaches both extensions to the prepared terrain, then fills
// them. The two globals are set together only when all of that worked, and both benchmarks skip
// themselves otherwise. The extensions belong to main, which destroys them ahead of the terrain.
const int kTufts = 10000;
const int kDecalColumns = 10, kDecalRows = 5;
// The layer the scene's grass patches are on.
const int kGrassLayer = 2;

// Each pointer is filled as soon as its extension is created, so main can clean up even if Dress
// then returns false.
struct Dressing {
  Decals* decals = nullptr;
  Grass* grass = nullptr;
};

bench::TerrainBenchScene* g_scene = nullptr;
// Global because DrawFrame takes a plain function pointer, which cannot carry the dressing along.
Dressing* g_dressing = nullptr;

bool WritePictures(const std::string& folder) {
  Canvas tuft(32, 32);
  tuft.Stroke(16, 31, 12, 2, 3, {70, 140, 40, 255});
  tuft.Stroke(16, 31, 20, 4, 3, {80, 150, 50, 255});
  Canvas ring(64, 64);
  ring.Ring(32, 32, 24, 8, {120, 115, 110, 255});
  return Canvas::MakeFolder(folder + "/Data/Textures/Grass") &&
         tuft.SaveTga(folder + "/Data/Textures/Grass/Tuft.tga") &&
         Canvas::MakeFolder(folder + "/Data/Textures/Decals") &&
         ring.SaveTga(folder + "/Data/Textures/Decals/Ring.tga");
}

// One tuft on each of 10,000 grass points spread evenly over the patches.
void PlantGrass(Terrain* terrain, Grass* grass) {
  grass->AddLayer("Tuft.tga");
  std::vector<int> points;
  for (int i = 0; i < terrain->NumX * terrain->NumZ; ++i)
    if (terrain->cells[i].TextIndex == kGrassLayer) points.push_back(i);
  GrassLayer& layer = grass->layers[0];
  const long total = static_cast<long>(points.size());
  // Each point gets the difference of two rounded-down running totals, so the counts add up to
  // exactly kTufts whatever the number of points. The scene has 16,448 grass points (64 columns by
  // 257 rows), so the first four get 0, 1, 0 and 1. With no points the loop does not run and
  // nothing is divided by zero.
  for (long k = 0; k < total; ++k)
    layer.density[points[k]] = static_cast<int>((k + 1) * kTufts / total - k * kTufts / total);
  // The densities must be complete before the mesh is built from them.
  grass->BuildLayerMesh(layer);
}

// Ten by five decals of 8 x 5, each turned a little further.
void LayDecals(Decals* decals) {
  for (int j = 0; j < kDecalRows; ++j) {
    for (int i = 0; i < kDecalColumns; ++i) {
      Decal decal;
      // Columns run from -108 to 108 and rows from -96 to 96, which keeps the grid centred on the
      // origin.
      decal.x = -108.0f + 24.0f * static_cast<float>(i);
      decal.z = -96.0f + 48.0f * static_cast<float>(j);
      decal.dx = 8.0f;
      decal.dz = 5.0f;
      // The factor counts through the whole grid, from 0 for the first decal to 7 * 49 = 343 for
      // the last.
      decal.angle = 7.0f * static_cast<float>(i + j * kDecalColumns);
      decal.texture = g_TextureManager.Load("Ring.tga", "Data/Textures/Decals/", true);
      decals->decals.push_back(decal);
    }
  }
  decals->Update(0.0f, 0);
}

bool Dress(bench::TerrainBenchScene& scene, Dressing& dressing) {
  // The pictures must be on disk before the grass layer and decals name them.
  if (!WritePictures(scene.folder)) return false;
  dressing.decals = static_cast<Decals*>(Decals::Descriptor()->Create());
  dressing.decals->AttachTo(scene.terrain);
  dressing.grass = static_cast<Grass*>(Grass::Descriptor()->Create());
  dressing.grass->AttachTo(scene.terrain);
  PlantGrass(scene.terrain, dressing.grass);
  LayDecals(dressing.decals);
  // Expects four triangles a tuft, 40,000 in all, in the first chunk. Any other count makes both
  // benchmarks skip instead of timing a different load.
  return dressing.grass->layers[0].chunks[0].triangleCount == 4 * kTufts;
}

void DrawDressing() {
  // The grass is updated with a fixed step in every frame, so that cost is part of the dressed
  // time.
  g_dressing->grass->Update(0.016f, 0);
  g_dressing->decals->Render(0.0f, Decals::RenderLevel);
  g_dressing->grass->Render(0.0f, Grass::RenderLevel);
}

void DrawDressedFrame() { g_scene->DrawFrame(DrawDressing); }

void DrawBareFrame() { g_scene->DrawFrame(); }

void DressedTerrainFrames(benchmark::State& state) {
  if (!g_dressing) return state.SkipWithError("no device, effect or dressing");
  // One frame outside the loop keeps first-use work out of the timing.
  DrawDressedFrame();
  for (auto _ : state) DrawDressedFrame();
}

void BareTerrainBaseline(benchmark::State& state) {
  if (!g_dressing) return state.SkipWithError("no device, effect or dressing");
  DrawBareFrame();
  for (auto _ : state) DrawBareFrame();
}

}  // namespace

int main(int argc, char** argv) {
  static bench::TerrainBenchScene scene;
  static Dressing dressing;
  // Dress uses the terrain that Prepare creates, so it runs only after Prepare succeeds.
  if (scene.Prepare({"Terra", "Grass"}) && Dress(scene, dressing)) {
    g_scene = &scene;
    g_dressing = &dressing;
  }
  RatioReporter ratios;
  ratios.AddPair("256 x 256-cell terrain with 10,000 tufts and 50 decals beside it bare",
                 {"DressedTerrainFrames", DressedTerrainFrames}, {"BareTerrainBaseline", BareTerrainBaseline},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); });
  ratios.RunPairs(&argc, argv);
  // Goes before Release, which destroys the terrain these are attached to; a null means Dress did
  // not get that far.
  for (NodeGfx* extension : {static_cast<NodeGfx*>(dressing.decals), static_cast<NodeGfx*>(dressing.grass)})
    if (extension) DestroyGfx(extension);
  scene.Release();
  return 0;
}
