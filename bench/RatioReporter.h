// Keeps each benchmark's time per iteration, so a benchmark's main can print
// its ratio to the baseline measured in the same run.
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

// A ratio of two timed runs as the median over interleaved pairs (A, B, A,
// B ...), so both sides meet the same machine state, with the lowest and
// highest pair ratio as its spread.
struct PairedRatio {
  double median = 0;
  double lowest = 0;
  double highest = 0;
  // Median seconds of one call of each side.
  double aSeconds = 0;
  double bSeconds = 0;
};

inline double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// Sides that time themselves: each call of timeA and timeB returns the
// seconds it measured; a pair is one call of each, A first.
template <class A, class B>
PairedRatio MeasureInterleavedTimes(A timeA, B timeB, int pairs) {
  std::vector<double> ratios, aTimes, bTimes;
  for (int pair = 0; pair < pairs; ++pair) {
    aTimes.push_back(timeA());
    bTimes.push_back(timeB());
    ratios.push_back(bTimes.back() > 0 ? aTimes.back() / bTimes.back() : 0);
  }
  PairedRatio result;
  result.median = MedianOf(ratios);
  result.lowest = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
  result.highest = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
  result.aSeconds = MedianOf(aTimes);
  result.bSeconds = MedianOf(bTimes);
  return result;
}

// Each pair times `rounds` calls of a, then `rounds` calls of b.
template <class A, class B>
PairedRatio MeasureInterleaved(A a, B b, int pairs, int rounds) {
  using Clock = std::chrono::steady_clock;
  auto time = [rounds](auto& run) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < rounds; ++i) run();
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
  };
  return MeasureInterleavedTimes([&] { return time(a); }, [&] { return time(b); }, pairs);
}

// "<what>: <a> ms beside <b> ms, ratio <median> (<lowest> .. <highest> over <pairs> pairs)".
inline void PrintPairedRatio(const char* what, const PairedRatio& ratio, int pairs) {
  printf("%s: %.3f ms beside %.3f ms, ratio %.2f (%.2f .. %.2f over %d pairs)\n", what, ratio.aSeconds * 1e3,
         ratio.bSeconds * 1e3, ratio.median, ratio.lowest, ratio.highest, pairs);
  fflush(stdout);
}
