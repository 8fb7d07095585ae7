// Presents on SDL's offscreen driver, whose swap never waits for a display:
// the layer itself keeps the default interval to one present per refresh.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/device/LayerDevice.h"

namespace {

TEST(PresentPacingTest, PresentsAtTheDefaultIntervalTakeARefreshPeriodEach) {
  test::LayerDevice layer;
  ASSERT_TRUE(layer.Create(16, 16, D3DPRESENT_INTERVAL_DEFAULT));
  D3DDISPLAYMODE mode = {};
  ASSERT_EQ(layer.d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
  const double period = 1.0 / (mode.RefreshRate ? mode.RefreshRate : 60);
  const int presents = 30;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < presents; ++i) {
    ASSERT_EQ(layer.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(layer.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, (presents - 1) * period);
}

}  // namespace
