/*
 * Runs RenderDevice against the real Direct3D layer on SDL's offscreen driver. The first two tests
 * manage the global device themselves, from Initialize to Release, because they check enumeration
 * and need no created device. The others start with a windowed device from the fixture, change it
 * through RenderDevice and compare with what the device itself reports. One puts a scripted
 * Direct3D in front for a while to force a failure that the real layer would not give.
 */
#include <gtest/gtest.h>

#include "engine/files/LogFile.h"
#include "tests/engine/render/device/ScriptedDirect3D.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/TestSupport.h"

namespace {

struct RealDevice : test::OffscreenDevice {};

TEST(RealDirect3D, InitializeEnumeratesTheLayersModesAndLogsEachStep) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string logPath = test::TempFolder() + "/device.log";
  g_Log.Open(logPath.c_str());
  ASSERT_EQ(0, g_RenderDevice.Initialize());
  g_Log.Close();
  std::string log = test::ReadFile(logPath);
  // Searched as one string, so the two steps must be logged in this order with nothing between
  // them.
  EXPECT_NE(std::string::npos, log.find("Create D3D complete\r\nEnumerate Device List complete\r\n"));
  ASSERT_GE(g_RenderDevice.adapterCount, 1);
  const AdapterInfo& info = g_RenderDevice.adapters[0];
  auto listed = [&](int bits) {
    for (int i = 0; i < info.modeCount; ++i) {
      const DisplayMode& m = info.modes[i];
      if (m.width == 640 && m.height == 480 && m.BitCount() == bits) return true;
    }
    return false;
  };
  EXPECT_TRUE(listed(16));
  EXPECT_TRUE(listed(32));
  EXPECT_TRUE(info.SupportsMultiSample(0));
  EXPECT_NE(0u, g_RenderDevice.desktopMode.Width);
  EXPECT_TRUE(g_RenderDevice.SupportsVertexShader(2, 0));
  EXPECT_TRUE(g_RenderDevice.CheckTextureFormat(D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8));
  EXPECT_FALSE(g_RenderDevice.CheckTextureFormat(D3DFMT_X8R8G8B8, D3DFMT_DXT1));
  g_RenderDevice.Release();
  EXPECT_EQ(nullptr, g_RenderDevice.d3d);
}

TEST(RealDirect3D, TheNoShaderSwitchTurnsTheVertexShaderAnswerOff) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Set before Initialize, so that the enumeration already sees the missing shaders. The switch
  // outlives the device and is turned off at the end for the tests that follow.
  D3D9ReportNoShaders(true);
  ASSERT_EQ(0, g_RenderDevice.Initialize());
  EXPECT_FALSE(g_RenderDevice.SupportsVertexShader(2, 0));
  g_RenderDevice.Release();
  D3D9ReportNoShaders(false);
}

TEST_F(RealDevice, BrightnessSetsTheDevicesGammaRamp) {
  // One value above 100, one below and the identity. Each differs from the one before, so a ramp
  // left over from the previous round fails the comparison.
  const int brightnesses[] = {150, 40, 100};
  for (int brightness : brightnesses) {
    g_RenderDevice.videoSettings.brightness = brightness;
    g_RenderDevice.ApplyBrightness();
    D3DGAMMARAMP expected, actual;
    RenderDevice::BuildBrightnessRamp(brightness, expected);
    Device()->GetGammaRamp(0, &actual);
    EXPECT_EQ(0, memcmp(&expected, &actual, sizeof(actual))) << brightness;
  }
}

TEST_F(RealDevice, AFailedFirstCreationIsRetriedInSafeMode) {
  // The real device is set aside and handed back by the script on the second request, so the
  // fixture's TearDown still finds it to release.
  IDirect3DDevice9* real = g_RenderDevice.device;
  g_RenderDevice.device = nullptr;
  IDirect3D9* realD3d = g_RenderDevice.d3d;
  test::ScriptedDirect3D script;
  script.adapters.resize(1);
  script.adapters[0].depthFormats = {D3DFMT_D16};
  script.adapters[0].multiSamples = {0};
  // The first request fails and the second succeeds, the one path on which safe mode yields a
  // device.
  script.createResults = {test::ScriptedFailure, D3D_OK};
  script.deviceToHand = real;
  g_RenderDevice.d3d = &script;
  // A nonzero start, so the 0 expected below shows that creation resets the parity.
  g_RenderDevice.frameParity = 1;

  EXPECT_EQ(0, g_RenderDevice.CreateDevice(nullptr));
  ASSERT_EQ(2u, script.createRequests.size());
  EXPECT_EQ(640u, script.createRequests[1].parameters.BackBufferWidth);
  EXPECT_EQ(real, g_RenderDevice.device);
  EXPECT_EQ(0, g_RenderDevice.frameParity);
  // The script is a local object, so the real interface has to be back before TearDown releases
  // it.
  g_RenderDevice.d3d = realD3d;
}

TEST_F(RealDevice, ResetEmptiesTheQueryListUntilTheQueriesAreRecreated) {
  int first = -1, second = -1;
  g_RenderDevice.CreateOcclusionQuery(first);
  g_RenderDevice.CreateOcclusionQuery(second);
  ASSERT_EQ(1, second);
  ASSERT_NE(nullptr, g_RenderDevice.occlusionQueries[1]);
  EXPECT_EQ(0, g_RenderDevice.ResetDevice());
  // The slots stay, holding null, so the numbers handed out by CreateOcclusionQuery remain valid
  // across the reset. The queries themselves have to go, since Direct3D 9 wants them released
  // before a reset.
  ASSERT_EQ(2u, g_RenderDevice.occlusionQueries.size());
  EXPECT_EQ(nullptr, g_RenderDevice.occlusionQueries[0]);
  EXPECT_EQ(nullptr, g_RenderDevice.occlusionQueries[1]);
  g_RenderDevice.RecreateOcclusionQueries();
  EXPECT_NE(nullptr, g_RenderDevice.occlusionQueries[0]);
  EXPECT_NE(nullptr, g_RenderDevice.occlusionQueries[1]);
  // A start value that must be overwritten, so the 0 below is a real answer.
  DWORD pixels = 99;
  g_RenderDevice.GetOcclusionQueryResult(1, pixels);
  EXPECT_EQ(0u, pixels) << "a query never issued answers at once";
}

TEST_F(RealDevice, CooperativeLevelReportsAnInjectedLoss) {
  EXPECT_EQ(D3D_OK, g_RenderDevice.TestCooperativeLevel());
  D3D9InjectDeviceLoss();
  EXPECT_EQ(D3DERR_DEVICELOST, g_RenderDevice.TestCooperativeLevel());
}

TEST_F(RealDevice, ForwardedStatesReachTheDevice) {
  // The values differ from Direct3D's defaults, and the stage and sampler numbers are not 0, so a
  // call that was dropped or sent to the wrong index is noticed.
  g_RenderDevice.SetRenderState(D3DRS_ALPHAREF, 48);
  g_RenderDevice.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
  g_RenderDevice.SetSamplerState(2, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  // Four different numbers expose swapped arguments, and the rectangle ends at 20 by 40, inside
  // the 64x64 target.
  g_RenderDevice.SetViewport(4, 8, 16, 32);
  DWORD value = 0;
  g_RenderDevice.GetRenderState(D3DRS_ALPHAREF, &value);
  EXPECT_EQ(48u, value);
  Device()->GetTextureStageState(1, D3DTSS_COLOROP, &value);
  EXPECT_EQ(DWORD(D3DTOP_ADD), value);
  Device()->GetSamplerState(2, D3DSAMP_ADDRESSU, &value);
  EXPECT_EQ(DWORD(D3DTADDRESS_CLAMP), value);
  ViewportRect viewport = g_RenderDevice.GetViewport();
  EXPECT_EQ(4, viewport.x);
  EXPECT_EQ(8, viewport.y);
  EXPECT_EQ(16, viewport.width);
  EXPECT_EQ(32, viewport.height);
  EXPECT_NE(0u, g_RenderDevice.GetMaxTextureWidth());
}

}  // namespace
