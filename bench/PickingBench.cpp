// One picking click over 1,000 object nodes whose boxes the ray crosses
// (the candidates ordered by depth, the 100 nearest kept) beside a bare
// box test of the same ray against the same 1,000 boxes.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/RatioReporter.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "scene/SceneManager.h"

namespace {

const int Nodes = 1000;

// Eye at z -10 looking along +Z at 90 degrees: the middle of the view is the
// ray along the z axis. The nodes stand on it in a shuffled order of depth.
void PlaceScene() {
  g_RenderDevice.SetCamera(D3DXVECTOR3(0, 0, -10), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 0.1f, 1000.0f);
  g_RenderDevice.SetProjectionMatrix(projection);
  SceneManager& scene = SceneManager::Instance();
  if (!scene.Objects().empty()) return;
  for (int i = 0; i < Nodes; ++i) {
    SceneNode* node = NewNode<SceneNode>();
    node->SetPosition(0.2f * ((i % 5) - 2) * 0.5f, 0.1f * ((i % 3) - 1), 0.5f * ((i * 389) % Nodes));
    scene.Objects().push_back(node);
  }
}

void PickingClick(benchmark::State& state) {
  PlaceScene();
  SceneManager& scene = SceneManager::Instance();
  for (auto _ : state) {
    scene.CollectPickCandidates(0.5f, 0.5f);
    benchmark::DoNotOptimize(scene.PickCount);
  }
  state.counters["candidates"] = scene.PickCount;
}

// Baseline: the ray against each node's box, moved to its position beforehand.
void BareBoxTests(benchmark::State& state) {
  PlaceScene();
  std::vector<BoundingBox> boxes;
  for (SceneNode* node : SceneManager::Instance().Objects()) {
    const BoundingBox& b = node->box;
    boxes.push_back({b.maxX + node->x, b.minX + node->x, b.maxY + node->y, b.minY + node->y, b.maxZ + node->z,
                     b.minZ + node->z});
  }
  const D3DXVECTOR3 origin(0, 0, -10), direction(0, 0, 1);
  for (auto _ : state) {
    int hits = 0;
    for (const BoundingBox& box : boxes) hits += IntersectRayBox(box, origin, direction);
    benchmark::DoNotOptimize(hits);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RatioReporter ratios;
  ratios.AddPair("a picking click over 1,000 nodes on the ray beside 1,000 bare box tests",
                 {"PickingClick", PickingClick}, {"BareBoxTests", BareBoxTests},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); });
  ratios.RunPairs(&argc, argv);
  return 0;
}
