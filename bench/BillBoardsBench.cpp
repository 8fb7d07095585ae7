// One BillBoards node of 2,000 flickering entries updated and drawn per frame
// (flicker step, the vertices filled facing the view, one draw), beside the
// same 12,000 vertices drawn from one static buffer with the same technique,
// interleaved; prints the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchDevice.h"
#include "bench/RatioReporter.h"
#include "engine/assets/EffectManager.h"
#include "nodes/objects/BillBoards.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"

namespace {

// Sets up a private working folder with the effect and texture, a device and two identical nodes,
// then times a frame of each. The first node goes through its normal Update and Render; the second
// has its buffer filled once during preparation and is only drawn. Both frames share the same
// clear, present and wait, so these weigh equally on the two sides. The benchmarks reach the nodes
// through g_bench, which stays null when preparation fails.
const UINT kSize = 256;
const int kEntries = 2000;
const float kFrameTime = 1.0f / 60.0f;

struct Bench {
  std::string folder;
  BillBoards* flickering = nullptr;
  // Drawn from a buffer filled once.
  BillBoards* still = nullptr;
};

Bench* g_bench = nullptr;

// 2,000 entries on a 50 x 40 grid facing the camera.
BillBoards* MakeNode() {
  BillBoards* node = static_cast<BillBoards*>(BillBoards::Descriptor()->Create());
  // Whole-number division gives the row: entry 1999 is column 49, row 39, at x = 19.2 and y = 9.5.
  for (int i = 0; i < kEntries; ++i)
    node->entries.push_back({static_cast<float>(i % 50) * 0.8f - 20.0f,
                             static_cast<float>(i / 50) * 0.5f - 10.0f, 0.0f, 0.6f, 0.9f});
  node->CreateVertexBuffer();
  node->Enable = true;
  node->Flick_time = 0.3f;
  node->ApplyProperties();
  return node;
}

bool Prepare(Bench* bench) {
  // mkdtemp writes the final name into this array, so it must be writable. The chdir then makes
  // the relative Data paths below land in the new folder.
  char folder[] = "/tmp/billboardsXXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0 || !StartDrawingBench(kSize, kSize, D3DXVECTOR3(0, 4, -30)))
    return false;
  bench->folder = folder;
  CreateFolders(std::string(folder) + "/Data/Shaders");
  CreateFolders(std::string(folder) + "/Data/Textures");
  CopyBenchFile(std::string(TESSARY_DATA_FOLDER) + "/Shaders/BillBoards.fx", "Data/Shaders/BillBoards.fx");
  CopyBenchFile(std::string(HUD_PICTURES) + "/Textures/particle.jpg", "Data/Textures/particle.jpg");
  g_EffectManager.Init(nullptr);
  // CopyBenchFile reports nothing when a source can't be read; a missing effect shows up here, a
  // missing texture in the final check.
  if (g_EffectManager.Find("BillBoards").index < 0) return false;
  bench->flickering = MakeNode();
  bench->still = MakeNode();
  MeshVertex* vertices =
      static_cast<MeshVertex*>(g_BufferManager.LockVertexBuffer(bench->still->vertexBuffer));
  if (!vertices) return false;
  D3DXMATRIX view;
  // The still vertices are turned to the camera as StartDrawingBench placed it. Nothing here moves
  // it later, so one fill serves all frames; a moving camera would need a refill.
  g_RenderDevice.GetViewMatrix(view);
  const int written = bench->still->FillVertices(vertices, view);
  g_BufferManager.UnlockVertexBuffer(bench->still->vertexBuffer);
  return written == kEntries && bench->flickering->texture.index >= 0;
}

void FlickeringFrame() {
  DrawBenchFrame([] {
    g_bench->flickering->Update(kFrameTime, 0);
    g_bench->flickering->Render(kFrameTime, BillBoards::RenderLevel);
  });
}

void StillFrame() {
  // Draw is called directly, without Update or Render, so that the timed part is the draw from the
  // buffer Prepare filled.
  DrawBenchFrame([] { g_bench->still->Draw(kEntries); });
}

void FlickeringBillBoards(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or effect");
  for (auto _ : state) FlickeringFrame();
}

void StaticBufferBaseline(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or effect");
  for (auto _ : state) StillFrame();
}

}  // namespace

int main(int argc, char** argv) {
  static Bench bench;
  // Clean-up below goes through bench, not g_bench, so nodes made before a failed step are still
  // destroyed.
  if (Prepare(&bench)) g_bench = &bench;
  RatioReporter ratios;
  ratios.AddPair(
      "2,000 flickering billboards updated and drawn beside their 12,000 vertices from a static buffer",
      {"FlickeringBillBoards", FlickeringBillBoards}, {"StaticBufferBaseline", StaticBufferBaseline},
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); });
  ratios.RunPairs(&argc, argv);
  if (bench.flickering) DestroyNode(bench.flickering);
  if (bench.still) DestroyNode(bench.still);
  if (!bench.folder.empty()) std::filesystem::remove_all(bench.folder);
  return 0;
}
