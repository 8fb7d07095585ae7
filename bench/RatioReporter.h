// Keeps each benchmark's time per iteration, so a benchmark's main can print
// its ratio to the baseline measured in the same run; and measures a ratio
// as the median of interleaved pairs (A, B, A, B ...), printed with its spread.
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

// The ratio A / B over pairs: the median of the pairs' ratios, with the
// middle half of them (lower and upper quartile) as the spread, and the
// median time of one call of each side in milliseconds.
struct PairedRatio {
  double ratio = 0, lowerQuartile = 0, upperQuartile = 0;
  double millisecondsA = 0, millisecondsB = 0;
  int pairs = 0;
};

namespace ratio_detail {

inline double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

template <class Step>
double MillisecondsPerCall(Step& step, int calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / calls;
}

}  // namespace ratio_detail

// The ratio of pairs measured in turn (A first, then B), in milliseconds.
inline PairedRatio RatioOfPairs(const std::vector<double>& timesA, const std::vector<double>& timesB) {
  std::vector<double> ratios;
  for (size_t i = 0; i < timesA.size() && i < timesB.size(); ++i)
    ratios.push_back(timesB[i] > 0 ? timesA[i] / timesB[i] : 0);
  PairedRatio result;
  result.pairs = static_cast<int>(ratios.size());
  if (ratios.empty()) return result;
  result.ratio = ratio_detail::Quantile(ratios, 0.5);
  result.lowerQuartile = ratio_detail::Quantile(ratios, 0.25);
  result.upperQuartile = ratio_detail::Quantile(ratios, 0.75);
  result.millisecondsA = ratio_detail::Quantile(timesA, 0.5);
  result.millisecondsB = ratio_detail::Quantile(timesB, 0.5);
  return result;
}

// Runs A, then B, `pairs` times, each timed over `calls` calls, after one
// untimed call of each.
template <class A, class B>
PairedRatio MeasureInterleaved(int pairs, int calls, A stepA, B stepB) {
  stepA();
  stepB();
  std::vector<double> timesA, timesB;
  for (int i = 0; i < pairs; ++i) {
    timesA.push_back(ratio_detail::MillisecondsPerCall(stepA, calls));
    timesB.push_back(ratio_detail::MillisecondsPerCall(stepB, calls));
  }
  return RatioOfPairs(timesA, timesB);
}

// "<what>: 1.234 ms beside 0.987 ms, ratio 1.25 (middle half 1.20..1.31 of 21 pairs)"
inline void PrintPairedRatio(const char* what, const PairedRatio& result) {
  printf("%s: %.3f ms beside %.3f ms, ratio %.2f (middle half %.2f..%.2f of %d pairs)\n", what,
         result.millisecondsA, result.millisecondsB, result.ratio, result.lowerQuartile, result.upperQuartile,
         result.pairs);
  fflush(stdout);
}
