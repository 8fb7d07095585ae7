// One frame of 1,000 travellers on a 50-key spline path (each copied into
// the path, advanced by arc length and copied back) beside the same count
// of plain Bezier evaluations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/render/RenderMath.h"
#include "nodes/logic/SplinePath.h"

namespace {

const int Travellers = 1000;
const int Keys = 50;
const float FrameTime = 1.0f / 60.0f;

// A winding loop of 50 keys with generated tangents.
SplinePath WindingPath() {
  SplinePath path;
  path.points[0].autoGenTangent = true;
  for (int key = 1; key < Keys; ++key) {
    float angle = 0.3f * key;
    path.InsertPoint(40 * std::cos(angle), 3 * std::sin(2.0f * angle), 40 * std::sin(angle) + key, 0, 0, 0);
  }
  return path;
}

void AdvanceTravellers(benchmark::State& state) {
  SplinePath path = WindingPath();
  std::vector<SplineMotionState> travellers(Travellers);
  for (int i = 0; i < Travellers; ++i) {
    path.RestartState(travellers[i], i % path.SegmentCount());
    path.AdvanceState(travellers[i], 0.37f * (i % 7));
  }
  for (auto _ : state) {
    for (SplineMotionState& traveller : travellers) path.AdvanceState(traveller, FrameTime);
    benchmark::DoNotOptimize(travellers.data());
  }
}

// Baseline: one Bezier point per traveller.
void PlainBezierPoints(benchmark::State& state) {
  const D3DXVECTOR3 control[4] = {{0, 0, 0}, {0, 30, 0}, {30, 30, 0}, {30, 0, 0}};
  D3DXVECTOR3 point;
  for (auto _ : state) {
    for (int i = 0; i < Travellers; ++i) {
      BezierPoint(point, static_cast<float>(i) / Travellers, control);
      benchmark::DoNotOptimize(point);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RatioReporter ratios;
  ratios.AddPair("1,000 travellers advanced beside as many Bezier points",
                 {"AdvanceTravellers", AdvanceTravellers}, {"PlainBezierPoints", PlainBezierPoints});
  ratios.RunPairs(&argc, argv);
  return 0;
}
