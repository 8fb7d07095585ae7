// Start-up: from starting the built `tessary /t` to its first scene frame
// (device, managers, loading screen, archive, scene, first frame), beside
// what a bare program pays for a device and its first present, measured
// in this process. Prints the ratio of the times. Needs a display, or
// runs the saver on SDL's offscreen driver.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/RatioReporter.h"
#include "engine/render/RenderDevice.h"
#include "tests/support/device/EngineDevice.h"

namespace {

std::string g_folder;

// Starts the saver and waits for its first frame's capture; the frame is
// written right after it was presented.
double SecondsToFirstFrame() {
  std::string frame = g_folder + "/frame-0.bmp";
  remove(frame.c_str());
  std::string capture = g_folder + ":0";
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child < 0) abort();
  if (child == 0) {
    setenv("TESSARY_TEST_CAPTURE", capture.c_str(), 1);
    execl(TESSARY_EXECUTABLE, TESSARY_EXECUTABLE, "/t", static_cast<char*>(nullptr));
    _exit(127);
  }
  while (access(frame.c_str(), F_OK) != 0) {
    if (waitpid(child, nullptr, WNOHANG) == child) abort();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return seconds;
}

void SaverToFirstFrame(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(SecondsToFirstFrame());
}

// Baseline: a device on a window of its own and its first present.
void BareDeviceFirstPresent(benchmark::State& state) {
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!test::StartEngineDevice(800, 600, test::VideoDriver::FromEnvironment)) abort();
    g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    g_RenderDevice.BeginScene();
    g_RenderDevice.EndScene();
    g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
    test::StopEngineDevice();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  char folder[] = "/tmp/tessary-startup.XXXXXX";
  if (!mkdtemp(folder)) return 1;
  g_folder = folder;
  RatioReporter ratios;
  ratios.AddPair("start-up to the first scene frame beside a bare device's first present",
                 {"SaverToFirstFrame", SaverToFirstFrame}, {"BareDeviceFirstPresent", BareDeviceFirstPresent},
                 [](benchmark::internal::Benchmark* b) {
                   b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
                 });
  ratios.RunPairs(&argc, argv);
  rmdir(folder);
  return 0;
}
