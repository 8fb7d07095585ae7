// The frame loop's own cost: one frame of the saver with an empty scene (the
// clock step, texture and scene update, view, states, the scene walk, HUD
// state changes and present) beside a bare clear, begin, end and present on
// the same offscreen device. Prints the ratio of the frame times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/RatioReporter.h"
#include "engine/render/RenderDevice.h"
#include "saver/SaverApp.h"
#include "tests/support/device/EngineDevice.h"

namespace {

const UINT kWidth = 640, kHeight = 480;

void SaverFrame(benchmark::State& state, SaverApp* app) {
  // The clock steps from now, not from the baseline's last run.
  app->lastFrameTime = timeGetTime();
  for (auto _ : state) {
    if (app->Tick() != 0) abort();
  }
}

// Baseline: what any frame costs the device.
void ClearAndPresent(benchmark::State& state) {
  for (auto _ : state) {
    g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    g_RenderDevice.BeginScene();
    g_RenderDevice.EndScene();
    g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!test::StartEngineDevice(kWidth, kHeight) || !test::PresentImmediately()) {
    fprintf(stderr, "no offscreen device\n");
    return 1;
  }
  {
    SaverApp app;
    app.InitDeviceStates();
    app.ShowLoadingScreen();
    app.fadeValue = -1;  // the loading screen has faded
    RatioReporter ratios;
    ratios.AddPair("a saver frame beside a bare frame",
                   {"SaverFrame", [&app](benchmark::State& state) { SaverFrame(state, &app); }},
                   {"ClearAndPresent", ClearAndPresent},
                   [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); });
    ratios.RunPairs(&argc, argv);
  }
  test::StopEngineDevice();
  return 0;
}
