/*
 * Calls SaverApp's timing and camera code directly, without creating a window or initializing the
 * render device. FrameMove is the common entry: it advances the loading fade by the step it is
 * given and turns ViewCamera's static position and angles into the view matrix held by
 * g_RenderDevice.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderDevice.h"
#include "saver/SaverApp.h"
#include "scene/ViewCamera.h"

namespace {

TEST(FrameTimingTest, AClockThatGoesBackGivesAnEmptyStep) {
  // The times are unsigned, so a plain 984 - 1000 would wrap to a huge step; the expected result
  // is 0.
  struct Case {
    uint64_t now, last;
    double milliseconds;
  } cases[] = {
      {1000, 984, 16},
      {984, 1000, 0},
      {5, 5, 0},
      // Forty days of uptime still step by single milliseconds.
      {3456000001ull, 3456000000ull, 1},
      {(1ull << 40) + 17, 1ull << 40, 17},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaverApp::FrameStepMilliseconds(c.now, c.last), c.milliseconds) << c.now << " " << c.last;
  }
}

TEST(FrameTimingTest, TheLoadingScreenFadesAtThreeTenthsASecondThenStaysOff) {
  SaverApp app;
  struct Step {
    float dt;
    float fade;
  } steps[] = {{1.0f, 0.7f}, {2.0f, 0.1f}, {0.5f, -1.0f}, {0.5f, -1.0f}};
  for (const Step& step : steps) {
    app.FrameMove(step.dt);
    EXPECT_NEAR(app.fadeValue, step.fade, 1e-5f) << step.dt;
  }
}

// Angles are in degrees: alpha turns from +x towards +z, betta lifts towards +y. For 180 and 45, x
// is cos 180 * cos 45 = -0.7071 and y is sin 45 = 0.7071.
TEST(FrameTimingTest, TheViewLooksAlongTheCameraAngles) {
  struct Case {
    float alpha, betta;
    D3DXVECTOR3 forward;
  } cases[] = {
      {0, 0, {1, 0, 0}},
      {90, 0, {0, 0, 1}},
      {0, 90, {0, 1, 0}},
      {180, 45, {-0.70710678f, 0.70710678f, 0}},
  };
  SaverApp app;
  for (const Case& c : cases) {
    ViewCamera::xc = 1;
    ViewCamera::yc = 2;
    ViewCamera::zc = 3;
    ViewCamera::alpha = c.alpha;
    ViewCamera::betta = c.betta;
    // The camera fields must be set before this call, which builds the view from them; a zero step
    // is enough.
    app.FrameMove(0);
    D3DXMATRIX inverse;
    g_RenderDevice.GetInverseViewMatrix(inverse);
    // The inverse view's rows are the camera's axes and its eye.
    EXPECT_NEAR(inverse._31, c.forward.x, 1e-4f) << c.alpha << " " << c.betta;
    EXPECT_NEAR(inverse._32, c.forward.y, 1e-4f) << c.alpha << " " << c.betta;
    EXPECT_NEAR(inverse._33, c.forward.z, 1e-4f) << c.alpha << " " << c.betta;
    EXPECT_NEAR(inverse._41, 1, 1e-4f);
    EXPECT_NEAR(inverse._42, 2, 1e-4f);
    EXPECT_NEAR(inverse._43, 3, 1e-4f);
  }
}

}  // namespace
