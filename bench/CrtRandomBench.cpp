// The layer's generator beside the C library's own, which it replaces.
// Prints the ratio of the times per number.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/RatioReporter.h"
#include "platform/system/System.h"

namespace {

void CrtRandSequence(benchmark::State& state) {
  CrtSrand(1);
  for (auto _ : state) benchmark::DoNotOptimize(CrtRand());
}

// Baseline: the C library's generator.
void LibcRandBaseline(benchmark::State& state) {
  std::srand(1);
  for (auto _ : state) benchmark::DoNotOptimize(std::rand());
}

}  // namespace

int main(int argc, char** argv) {
  RatioReporter ratios;
  ratios.AddPair("the layer's generator beside the C library's", {"CrtRandSequence", CrtRandSequence},
                 {"LibcRandBaseline", LibcRandBaseline});
  ratios.RunPairs(&argc, argv);
  return 0;
}
