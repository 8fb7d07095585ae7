// The frame loop's own cost: one frame of the saver with an empty scene (the
// clock step, texture and scene update, view, states, the scene walk, HUD
// state changes and present) beside a bare clear, begin, end and present on
// the same offscreen device. Prints both frame times and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/RatioReporter.h"
#include "engine/render/RenderDevice.h"
#include "saver/SaverApp.h"
#include "tests/support/device/EngineDevice.h"

namespace {

const UINT kWidth = 640, kHeight = 480;

void SaverFrame(benchmark::State& state) {
  SaverApp app;
  app.InitDeviceStates();
  app.ShowLoadingScreen();
  app.fadeValue = -1;  // the loading screen has faded
  app.lastFrameTime = timeGetTime();
  for (auto _ : state) {
    if (app.Tick() != 0) abort();
  }
}
BENCHMARK(SaverFrame)->Unit(benchmark::kMicrosecond);

// Baseline: what any frame costs the device.
void ClearAndPresent(benchmark::State& state) {
  for (auto _ : state) {
    g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    g_RenderDevice.BeginScene();
    g_RenderDevice.EndScene();
    g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
  }
}
BENCHMARK(ClearAndPresent)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!test::StartEngineDevice(kWidth, kHeight)) {
    fprintf(stderr, "no offscreen device\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double frame = reporter.times["SaverFrame"];
  double baseline = reporter.times["ClearAndPresent"];
  if (frame > 0 && baseline > 0) printf("SaverFrame / ClearAndPresent: %.2f\n", frame / baseline);
  test::StopEngineDevice();
  return 0;
}
