// Keeps each benchmark's time per iteration, so a benchmark's main can print
// its ratio to the baseline measured in the same run; and measures a ratio
// as the median of interleaved pairs (A, B, A, B ...) with its spread.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

// A / B over interleaved pairs: the median of the pairs' ratios, the middle
// half of them (first to third quartile) and the median times of each side.
struct InterleavedRatio {
  double median = 0, low = 0, high = 0;
  double aMicroseconds = 0, bMicroseconds = 0;
  int pairs = 0;
};

// Times `a` then `b`, `pairs` times, each sample `repeats` calls in a row.
template <class StepA, class StepB>
InterleavedRatio MeasureInterleaved(StepA a, StepB b, int pairs = 31, int repeats = 10) {
  auto sample = [repeats](auto& step) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) step();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / repeats;
  };
  a();
  b();
  std::vector<double> ratios, aTimes, bTimes;
  for (int pair = 0; pair < pairs; ++pair) {
    aTimes.push_back(sample(a));
    bTimes.push_back(sample(b));
    ratios.push_back(bTimes.back() > 0 ? aTimes.back() / bTimes.back() : 0);
  }
  auto at = [](std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[size_t(share * double(values.size() - 1) + 0.5)];
  };
  InterleavedRatio ratio;
  ratio.median = at(ratios, 0.5);
  ratio.low = at(ratios, 0.25);
  ratio.high = at(ratios, 0.75);
  ratio.aMicroseconds = at(aTimes, 0.5);
  ratio.bMicroseconds = at(bTimes, 0.5);
  ratio.pairs = pairs;
  return ratio;
}

inline void PrintInterleavedRatio(const char* what, const InterleavedRatio& ratio) {
  printf("%s: %.1f us beside %.1f us, ratio %.2f (middle half %.2f to %.2f over %d interleaved pairs)\n",
         what, ratio.aMicroseconds, ratio.bMicroseconds, ratio.median, ratio.low, ratio.high, ratio.pairs);
  fflush(stdout);
}
