// The ocean's transforms beside FFTW: the three inverse 32 x 32 2-D
// transforms of one UpdateWaves (dx, dz, the heights) beside the same three
// with FFTW, planned once; and the whole UpdateWaves of a frame beside the
// FFTW transforms. Both sides transform in place the same starting values,
// begun tiny and put back every 64 rounds so that they never overflow. Each
// ratio is the median of interleaved pairs with its spread.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdio>
#include <cstring>

#include "bench/RatioReporter.h"
#include "nodes/landscape/Ocean.h"
#include "platform/system/System.h"

namespace {

const int kSide = Ocean::GridSide;
const int kValues = Ocean::GridValues;
const int kRefill = 64;
const double kTiny = 1e-280;

struct Bench {
  Ocean* ocean = nullptr;
  Ocean::ComplexGrid start[3];
  fftw_complex* data[3] = {};
  fftw_plan plans[3] = {};
  int oceanRounds = 0;
  int fftwRounds = 0;
};

Bench* g_bench = nullptr;

void Refill(Bench& bench) {
  bench.ocean->dx = bench.start[0];
  bench.ocean->dz = bench.start[1];
  bench.ocean->ht = bench.start[2];
  for (int k = 0; k < 3; ++k) {
    for (int n = 0; n < kValues; ++n) {
      bench.data[k][n][0] = bench.start[k].re[n];
      bench.data[k][n][1] = bench.start[k].im[n];
    }
  }
}

bool Prepare(Bench& bench) {
  CrtSrand(1);
  bench.ocean = NewNode<Ocean>();
  bench.ocean->InitSpectrum();
  bench.ocean->UpdateWaves(0.5);
  for (int k = 0; k < 3; ++k) {
    for (int n = 0; n < kValues; ++n) {
      bench.start[k].re[n] = kTiny * (Ocean::RandomUnit() - 0.5);
      bench.start[k].im[n] = kTiny * (Ocean::RandomUnit() - 0.5);
    }
    bench.data[k] = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * kValues));
    bench.plans[k] =
        fftw_plan_dft_2d(kSide, kSide, bench.data[k], bench.data[k], FFTW_BACKWARD, FFTW_MEASURE);
    if (!bench.plans[k]) return false;
  }
  Refill(bench);
  return true;
}

void OceanTransforms() {
  Bench& bench = *g_bench;
  if (++bench.oceanRounds % kRefill == 0) Refill(bench);
  Ocean& ocean = *bench.ocean;
  ocean.Fft2D(ocean.dx, kSide, kSide, -1);
  ocean.Fft2D(ocean.dz, kSide, kSide, -1);
  ocean.Fft2D(ocean.ht, kSide, kSide, -1);
}

void FftwTransforms() {
  Bench& bench = *g_bench;
  if (++bench.fftwRounds % kRefill == 0) Refill(bench);
  for (fftw_plan plan : bench.plans) fftw_execute(plan);
}

void OceanWaveStep() { g_bench->ocean->UpdateWaves(1.0 / 60.0); }

void ThreeOceanTransforms(benchmark::State& state) {
  for (auto _ : state) OceanTransforms();
}

void ThreeFftwTransforms(benchmark::State& state) {
  for (auto _ : state) FftwTransforms();
}

void WholeWaveStep(benchmark::State& state) {
  for (auto _ : state) OceanWaveStep();
}

}  // namespace

int main(int argc, char** argv) {
  static Bench bench;
  if (!Prepare(bench)) {
    fprintf(stderr, "ocean transforms: FFTW made no plan\n");
    return 1;
  }
  g_bench = &bench;
  auto microseconds = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); };
  RatioReporter ratios;
  ratios.AddPair("three ocean 32 x 32 transforms beside three FFTW ones (target at most 4x)",
                 {"ThreeOceanTransforms", ThreeOceanTransforms}, {"ThreeFftwTransforms", ThreeFftwTransforms},
                 microseconds);
  ratios.AddPair("the whole wave step of a frame beside three FFTW transforms",
                 {"WholeWaveStep", WholeWaveStep}, {"FftwTransformsBesideTheStep", ThreeFftwTransforms},
                 microseconds);
  ratios.RunPairs(&argc, argv);
  for (fftw_plan plan : bench.plans) fftw_destroy_plan(plan);
  for (fftw_complex* data : bench.data) fftw_free(data);
  DestroyNode(bench.ocean);
  return 0;
}
