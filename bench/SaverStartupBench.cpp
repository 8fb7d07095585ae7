// Start-up: from starting the built `tessary /t` to its first scene frame
// (device, managers, loading screen, archive, scene, first frame), beside
// what a bare device's first present costs: in a program of its own
// (BareFirstPresent.cpp, process start and GL driver included as the saver
// pays them) and in this process. Both programs are watched from outside: a
// probe library preloaded into them (StartupProbe.cpp) notes the times of
// their presents and of the library calls start-up spends its time in.
// Prints the ratios (medians of interleaved pairs, RatioReporter.h) and the
// split of the saver's start-up. Needs a display, or runs on SDL's offscreen driver.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BareDevicePresent.h"
#include "bench/RatioReporter.h"

namespace {

std::string g_folder;
// The probe's figures of every start, by name, in nanoseconds (the start
// itself as "start").
std::vector<std::map<std::string, double>> g_starts;

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::map<std::string, double> ReadFigures(const std::string& path) {
  std::map<std::string, double> figures;
  FILE* file = fopen(path.c_str(), "r");
  if (!file) return figures;
  char text[2048] = "";
  if (!fgets(text, sizeof text, file)) text[0] = '\0';
  fclose(file);
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    size_t equals = word.find('=');
    if (equals != std::string::npos) figures[word.substr(0, equals)] = atof(word.c_str() + equals + 1);
  }
  return figures;
}

// Ends the saver as a session would, so it deletes its temporary files.
void End(pid_t child) {
  kill(child, SIGTERM);
  for (int i = 0; i < 500 && waitpid(child, nullptr, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// Starts `program` with the probe and waits for its present number
// `swaps`; the probe's figures, with the start as "start".
std::map<std::string, double> RunWithProbe(const char* program, const char* argument, int swaps) {
  std::string figures = g_folder + "/figures";
  remove(figures.c_str());
  int64_t start = Now();
  pid_t child = fork();
  if (child < 0) abort();
  if (child == 0) {
    setenv("TESSARY_STARTUP_PROBE", figures.c_str(), 1);
    setenv("LD_PRELOAD", TESSARY_STARTUP_PROBE, 1);
    setenv("TMPDIR", g_folder.c_str(), 1);
    execl(program, program, argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::map<std::string, double> read;
  bool ended = false;
  while (!ended && read["swaps"] < swaps) {
    ended = waitpid(child, nullptr, WNOHANG) == child;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    read = ReadFigures(figures);
  }
  if (read["swaps"] < swaps) abort();
  if (!ended) End(child);
  read["start"] = double(start);
  return read;
}

// The saver to its first scene frame.
double SaverSeconds() {
  std::map<std::string, double> figures = RunWithProbe(TESSARY_EXECUTABLE, "/t", 3);
  g_starts.push_back(figures);
  return (figures["scene_frame"] - figures["start"]) * 1e-9;
}

// Baselines: a device on a window of its own and its first present, in a
// program of its own (process start, libraries and driver included, as the
// saver pays them) and in this process.
double BareProgramSeconds() {
  std::map<std::string, double> figures = RunWithProbe(TESSARY_BARE_PROGRAM, "", 1);
  return (figures["first_present"] - figures["start"]) * 1e-9;
}

double BareDeviceSeconds() {
  int64_t start = Now();
  if (!PresentBareDevice()) abort();
  double seconds = double(Now() - start) * 1e-9;
  test::StopEngineDevice();
  return seconds;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median milliseconds of one figure over the starts.
double MedianMilliseconds(const std::function<double(std::map<std::string, double>&)>& figure) {
  std::vector<double> values;
  for (auto& start : g_starts) values.push_back(figure(start) * 1e-6);
  return Median(values);
}

void PrintSplit() {
  if (g_starts.empty()) return;
  struct Part {
    const char* what;
    const char* figure;
  } parts[] = {
      {"window, GL context, video start", "window"},
      {"shader compile and link", "shaders"},
      {"programs from the program cache", "binaries"},
      {"first draws (driver code)", "draws"},
      {"blits (driver code)", "blits"},
      {"image decoding", "images"},
      {"audio start", "audio"},
      {"presents", "presents"},
  };
  printf("Start-up split (median of %zu starts, ms):\n", g_starts.size());
  printf("  %-34s %8.1f\n", "process start, libraries loaded",
         MedianMilliseconds([](auto& s) { return s["loaded"] - s["start"]; }));
  printf("  %-34s %8.1f\n", "(loading screen shown, from start)",
         MedianMilliseconds([](auto& s) { return s["first_present"] - s["start"]; }));
  for (const Part& part : parts) {
    std::string calls = std::string(part.figure) + "_calls";
    printf("  %-34s %8.1f  (%.0f calls)\n", part.what,
           MedianMilliseconds([&](auto& s) { return s[part.figure]; }), Median([&] {
             std::vector<double> counts;
             for (auto& start : g_starts) counts.push_back(start[calls]);
             return counts;
           }()));
  }
  printf("  %-34s %8.1f\n", "the rest (archive, scene, engine)", MedianMilliseconds([&](auto& s) {
           double rest = s["scene_frame"] - s["loaded"];
           for (const Part& part : parts) rest -= s[part.figure];
           return rest;
         }));
  printf("  %-34s %8.1f\n", "to the first scene frame",
         MedianMilliseconds([](auto& s) { return s["scene_frame"] - s["start"]; }));
}

}  // namespace

// The three sides as benchmark runs of one iteration, timed by the probe
// (the saver, the bare program) or by this process (the bare device).
template <double (*Seconds)()>
void TimedBy(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(Seconds());
}

void OneManualIteration(benchmark::internal::Benchmark* run) {
  run->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

int main(int argc, char** argv) {
  if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  char folder[] = "/tmp/tessary-startup.XXXXXX";
  if (!mkdtemp(folder)) return 1;
  g_folder = folder;
  // Once each beforehand, so every side meets loaded drivers and warm caches.
  BareDeviceSeconds();
  BareProgramSeconds();
  SaverSeconds();
  g_starts.clear();
  RatioReporter ratios;
  ratios.AddPair(
      "tessary /t to its first scene frame beside a bare program's first present (target at most 2x)",
      {"SaverToFirstFrame", TimedBy<SaverSeconds>}, {"BareProgramFirstPresent", TimedBy<BareProgramSeconds>},
      OneManualIteration);
  ratios.AddPair("tessary /t to its first scene frame beside a bare device's first present in this process",
                 {"SaverBesideTheDevice", TimedBy<SaverSeconds>},
                 {"BareDeviceFirstPresent", TimedBy<BareDeviceSeconds>}, OneManualIteration);
  ratios.RunPairs(&argc, argv);
  PrintSplit();
  remove((g_folder + "/figures").c_str());
  rmdir(folder);
  return 0;
}
