// A million height queries at random points of a terrain of the demo's grid
// (65 x 65 points over 160 x 160),
// beside bilinear sampling of the same heights kept in a plain float array.
// Prints the median ratio of interleaved pairs with its spread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/assets/ModelManager.h"
#include "nodes/landscape/Terrain.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"

namespace {

// Compares the terrain's own height lookup with a minimal bilinear one over identical heights and
// query points. Everything is prepared in main before timing: the terrain is shaped, its heights
// are copied out cell by cell, and the queries are drawn. Both benchmarks then only read that data
// through g_bench, which must be set before they run.
const int kPoints = 65;
const float kSize = 160.0f;
const int kQueries = 1000000;

struct Bench {
  Terrain* terrain = nullptr;
  // The array's grid, known only at run time as the terrain's is.
  int points = 0;
  float size = 0;
  // Kept in the order of the terrain's cells, row by row, which Bilinear's index relies on.
  std::vector<float> heights;
  std::vector<float> xs, zs;
};

Bench* g_bench = nullptr;

// Column 0 is at x = -size / 2 but row 0 at z = +size / 2, so z is flipped. For x = 1, z = 1 with
// cells of 2.5, across is 32.4 and down 31.6: cell 32, 31, weights 0.4 and 0.6, first height at 31
// * 65 + 32 = 2047.
float Bilinear(const Bench& bench, float x, float z) {
  const int points = bench.points;
  const float cell = bench.size / static_cast<float>(points - 1);
  const float across = (bench.size / 2 + x) / cell, down = (bench.size / 2 - z) / cell;
  // Stopping at points - 2 keeps the right and lower neighbours inside the array. At x = 80,
  // across is 64, so c is 63 and u is 1, which yields the last column.
  const int c = std::min(std::max(static_cast<int>(across), 0), points - 2);
  const int r = std::min(std::max(static_cast<int>(down), 0), points - 2);
  const float u = across - c, v = down - r;
  const float* row = &bench.heights[r * points + c];
  const float top = row[0] + (row[1] - row[0]) * u;
  const float bottom = row[points] + (row[points + 1] - row[points]) * u;
  return top + (bottom - top) * v;
}

float QueryTerrain() {
  float sum = 0;
  // The sum gives the caller one result that depends on every query, so none can be optimised
  // away.
  for (int i = 0; i < kQueries; ++i) sum += g_bench->terrain->GetHeightAt(g_bench->xs[i], g_bench->zs[i]);
  return sum;
}

float QueryArray() {
  float sum = 0;
  for (int i = 0; i < kQueries; ++i) sum += Bilinear(*g_bench, g_bench->xs[i], g_bench->zs[i]);
  return sum;
}

void TerrainHeights(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(QueryTerrain());
}

void BilinearArrayBaseline(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(QueryArray());
}

}  // namespace

int main(int argc, char** argv) {
  g_ModelManager.quiet = true;
  static Bench bench;
  bench.terrain = static_cast<Terrain*>(Terrain::Descriptor()->Create());
  bench.terrain->Resize(kSize, kSize, kPoints, kPoints);
  // A fixed seed repeats the same query points from run to run.
  CrtSrand(5);
  for (LandCell& cell : bench.terrain->cells) {
    cell.Height = std::sin(cell.x * 0.05f) * 8.0f + std::cos(cell.z * 0.07f) * 5.0f;
    bench.heights.push_back(cell.Height);
  }
  for (int i = 0; i < kQueries; ++i) {
    // Maps a CrtRand value of 0 to -80 and 32767 to 80, the edges of the grid.
    bench.xs.push_back((CrtRand() / 32767.0f - 0.5f) * kSize);
    bench.zs.push_back((CrtRand() / 32767.0f - 0.5f) * kSize);
  }
  bench.points = kPoints;
  bench.size = kSize;
  g_bench = &bench;
  RatioReporter ratios;
  ratios.AddPair("1,000,000 terrain heights beside bilinear array samples (target at most 2x)",
                 {"TerrainHeights", TerrainHeights}, {"BilinearArrayBaseline", BilinearArrayBaseline},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
  ratios.RunPairs(&argc, argv);
  DestroyNode(bench.terrain);
  return 0;
}
