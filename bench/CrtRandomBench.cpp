// The layer's generator beside the C library's own, which it replaces.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/system/System.h"

static void CrtRandSequence(benchmark::State& state) {
  CrtSrand(1);
  for (auto _ : state) benchmark::DoNotOptimize(CrtRand());
}
BENCHMARK(CrtRandSequence);

// Baseline: the C library's generator.
static void LibcRandBaseline(benchmark::State& state) {
  std::srand(1);
  for (auto _ : state) benchmark::DoNotOptimize(std::rand());
}
BENCHMARK(LibcRandBaseline);

BENCHMARK_MAIN();
