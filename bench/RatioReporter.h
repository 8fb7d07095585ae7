// The one place a benchmark's ratio to its baseline is measured and printed.
//
// A pair is registered as its two sides interleaved, the measured side then
// the baseline, Pairs times over (A, B, A, B ...), so that a change of the
// machine's speed during the run touches both sides alike. Each side's time
// is its real time per iteration; the ratio printed is the median of the
// per-pair ratios (measured / baseline), with their spread (min..max).
//
//   RatioReporter ratios;
//   ratios.AddPair("draws beside raw OpenGL", {"DeviceLayer", DeviceLayer}, {"RawOpenGl", RawOpenGl},
//                  [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
//   ratios.RunPairs(&argc, argv);
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  static constexpr int Pairs = 9;

  // Plain lines, counters inline: the sides of a pair alternate, and a table
  // would print its header again at every change of counters.
  RatioReporter() : ConsoleReporter(OO_None) {}

  using Body = std::function<void(benchmark::State&)>;
  using Options = std::function<void(benchmark::internal::Benchmark*)>;

  struct Side {
    std::string name;
    Body body;
  };

  // What a pair measured: each side's median time per iteration in seconds
  // and the per-pair ratios' median and spread, over the pairs that ran.
  struct Ratio {
    std::string what;
    int pairs = 0;
    double measuredSeconds = 0, baselineSeconds = 0;
    double median = 0, lowest = 0, highest = 0;
  };

  // Registers the pair's runs "<name>/pair:<n>"; options (unit, iteration
  // count, manual time ...) apply to every run of both sides.
  void AddPair(const std::string& what, const Side& measured, const Side& baseline,
               const Options& options = nullptr) {
    pairs_.push_back({what, measured.name, baseline.name});
    for (int pair = 1; pair <= Pairs; ++pair) {
      for (const Side* side : {&measured, &baseline}) {
        benchmark::internal::Benchmark* run =
            benchmark::RegisterBenchmark(RunName(side->name, pair).c_str(), side->body);
        if (options) options(run);
      }
    }
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0) continue;
      Total& total = totals_[run.run_name.function_name];
      total.seconds += run.real_accumulated_time;
      total.iterations += static_cast<double>(run.iterations);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The pair's result; pairs is 0 when none of its pairs ran both sides.
  Ratio Result(const std::string& what) const {
    for (const PairNames& names : pairs_) {
      if (names.what == what) return Measure(names);
    }
    return Ratio{what};
  }

  // Takes the benchmark flags, runs every pair and prints the ratios.
  void RunPairs(int* argc, char** argv) {
    benchmark::Initialize(argc, argv);
    benchmark::RunSpecifiedBenchmarks(this);
    PrintRatios();
  }

 private:
  struct PairNames {
    std::string what, measured, baseline;
  };
  struct Total {
    double seconds = 0, iterations = 0;
  };

  // One line per pair that ran.
  void PrintRatios() const {
    for (const PairNames& names : pairs_) {
      Ratio ratio = Measure(names);
      if (ratio.pairs == 0) continue;
      printf("%s: %s %s beside %s %s, ratio %.2f (median of %d interleaved pairs, spread %.2f..%.2f)\n",
             ratio.what.c_str(), names.measured.c_str(), Readable(ratio.measuredSeconds).c_str(),
             names.baseline.c_str(), Readable(ratio.baselineSeconds).c_str(), ratio.median, ratio.pairs,
             ratio.lowest, ratio.highest);
    }
    fflush(stdout);
  }

  static std::string RunName(const std::string& name, int pair) {
    return name + "/pair:" + std::to_string(pair);
  }

  // Seconds per iteration of the run, or 0 when it did not run.
  double Seconds(const std::string& name, int pair) const {
    auto total = totals_.find(RunName(name, pair));
    return total == totals_.end() || total->second.iterations <= 0
               ? 0.0
               : total->second.seconds / total->second.iterations;
  }

  static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  }

  Ratio Measure(const PairNames& names) const {
    Ratio ratio{names.what};
    std::vector<double> ratios, measured, baseline;
    for (int pair = 1; pair <= Pairs; ++pair) {
      double a = Seconds(names.measured, pair), b = Seconds(names.baseline, pair);
      if (a <= 0 || b <= 0) continue;
      measured.push_back(a);
      baseline.push_back(b);
      ratios.push_back(a / b);
    }
    ratio.pairs = static_cast<int>(ratios.size());
    if (ratios.empty()) return ratio;
    ratio.measuredSeconds = Median(measured);
    ratio.baselineSeconds = Median(baseline);
    ratio.median = Median(ratios);
    ratio.lowest = *std::min_element(ratios.begin(), ratios.end());
    ratio.highest = *std::max_element(ratios.begin(), ratios.end());
    return ratio;
  }

  // A time per iteration in the unit that reads best.
  static std::string Readable(double seconds) {
    char text[32];
    if (seconds >= 1e-3) {
      snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    } else if (seconds >= 1e-6) {
      snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
    } else {
      snprintf(text, sizeof text, "%.3f ns", seconds * 1e9);
    }
    return text;
  }

  std::vector<PairNames> pairs_;
  std::map<std::string, Total> totals_;
};
