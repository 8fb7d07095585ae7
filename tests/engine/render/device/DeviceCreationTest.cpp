/*
 * Drives device creation against a scripted Direct3D that records each creation request, so the
 * tests can inspect the present parameters and flags without a real device. The fixture enumerates
 * one adapter and selects a mode; CreateDevice then turns the settings into a first request and,
 * when that fails, into a second one in safe mode. The last tests need no adapter: they cover the
 * error boxes and the answers of a device that was never set up.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"
#include "tests/engine/render/device/ScriptedDirect3D.h"
#include "tests/support/TestSupport.h"

namespace {

using test::Mode;
using test::ScriptedDirect3D;

struct Creation : ::testing::Test {
  // Declared before the device, so it is destroyed after it: the device holds a plain pointer to
  // this object.
  ScriptedDirect3D d3d;
  std::unique_ptr<RenderDevice> device = std::make_unique<RenderDevice>();

  void SetUp() override {
    test::ScriptedAdapter adapter;
    adapter.description = "Card";
    adapter.x8r8g8b8Modes = {Mode(1024, 768, D3DFMT_X8R8G8B8)};
    adapter.r5g6b5Modes = {Mode(640, 480, D3DFMT_R5G6B5)};
    adapter.depthFormats = {D3DFMT_D16, D3DFMT_D24S8};
    adapter.multiSamples = {0, 2};
    adapter.caps = {};
    d3d.adapters.push_back(adapter);
    device->d3d = &d3d;
    // Enumeration reads the scripted adapter through the pointer, so both must be in place first.
    // The mode selected next, 1024x768 at 32 bits with 2 samples, is one the adapter offers.
    ASSERT_EQ(0, device->EnumerateAdapters());
    device->SetDisplayMode(1024, 768, 32, 2);
  }
};

TEST_F(Creation, PresentParametersFollowTheSettings) {
  // The result is ignored because no creation result is scripted and the call fails; the first
  // request is recorded all the same and shows what the settings asked for.
  device->CreateDevice(nullptr);
  ASSERT_GE(d3d.createRequests.size(), 1u);
  const D3DPRESENT_PARAMETERS& pp = d3d.createRequests[0].parameters;
  EXPECT_EQ(1024u, pp.BackBufferWidth);
  EXPECT_EQ(768u, pp.BackBufferHeight);
  EXPECT_EQ(D3DFMT_X8R8G8B8, pp.BackBufferFormat);
  EXPECT_EQ(1u, pp.BackBufferCount);
  EXPECT_EQ(D3DMULTISAMPLE_2_SAMPLES, pp.MultiSampleType);
  EXPECT_EQ(D3DSWAPEFFECT_DISCARD, pp.SwapEffect);
  EXPECT_EQ(nullptr, pp.hDeviceWindow);
  EXPECT_EQ(0, pp.Windowed);
  EXPECT_EQ(1, pp.EnableAutoDepthStencil);
  // D16 comes first in the adapter's list, yet D24S8 is expected, so list order does not decide
  // the depth format.
  EXPECT_EQ(D3DFMT_D24S8, pp.AutoDepthStencilFormat);
  EXPECT_EQ(D3DPRESENT_INTERVAL_DEFAULT, pp.PresentationInterval);
  EXPECT_EQ(D3DCREATE_SOFTWARE_VERTEXPROCESSING, d3d.createRequests[0].flags);
}

TEST_F(Creation, WindowedUsesTheDesktopFormatAndUncheckedValuesFallBack) {
  struct Case {
    D3DFORMAT desktop;
    D3DFORMAT expected;
  };
  const Case cases[] = {{D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8}, {D3DFMT_R8G8B8, D3DFMT_R5G6B5}};
  for (const Case& c : cases) {
    d3d.createRequests.clear();
    // Changed after the enumeration in SetUp, which still saw D24S8 and 2 samples. The expected
    // D16 and no multisampling therefore depend on the interface being asked again at creation.
    d3d.adapters[0].depthFormats = {D3DFMT_D16};
    d3d.adapters[0].multiSamples = {0};
    device->desktopMode.Format = c.desktop;
    // Set anew for each case, because a failed creation leaves the safe mode in videoSettings: the
    // width would be 640 in the second round.
    device->videoSettings.windowed = 1;
    device->videoSettings.multiSampleType = D3DMULTISAMPLE_2_SAMPLES;
    device->videoSettings.width = 1024;
    device->CreateDevice(nullptr);
    const D3DPRESENT_PARAMETERS& pp = d3d.createRequests.at(0).parameters;
    EXPECT_EQ(c.expected, pp.BackBufferFormat);
    EXPECT_EQ(1, pp.Windowed);
    EXPECT_EQ(D3DFMT_D16, pp.AutoDepthStencilFormat);
    EXPECT_EQ(D3DMULTISAMPLE_NONE, pp.MultiSampleType);
  }
}

TEST_F(Creation, HardwareVertexProcessingNeedsAllThreeCaps) {
  struct Case {
    DWORD devCaps, shaderVersion, blendMatrices, expected;
  };
  // The first row has all three capabilities, and each later row spoils one of them: no transform
  // from system memory, shader version 1.1 instead of 2.0, or no blend matrices. One missing
  // capability is enough for software processing.
  const Case cases[] = {
      {D3DDEVCAPS_TLVERTEXSYSTEMMEMORY, D3DVS_VERSION(2, 0), 4, D3DCREATE_HARDWARE_VERTEXPROCESSING},
      {0, D3DVS_VERSION(2, 0), 4, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
      {D3DDEVCAPS_TLVERTEXSYSTEMMEMORY, D3DVS_VERSION(1, 1), 4, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
      {D3DDEVCAPS_TLVERTEXSYSTEMMEMORY, D3DVS_VERSION(2, 0), 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
  };
  for (const Case& c : cases) {
    d3d.createRequests.clear();
    // The caps were already enumerated in SetUp, so the device's own record is changed here, not
    // the script's.
    D3DCAPS9& caps = device->adapters[0].caps;
    caps.DevCaps = c.devCaps;
    caps.VertexShaderVersion = c.shaderVersion;
    caps.MaxVertexBlendMatrices = c.blendMatrices;
    device->CreateDevice(nullptr);
    EXPECT_EQ(c.expected, d3d.createRequests.at(0).flags);
  }
}

TEST_F(Creation, TwoFailuresTrySafeModeOnceAndReturnTwoWithBothLogLines) {
  std::string logPath = test::TempFolder() + "/creation.log";
  g_Log.Open(logPath.c_str());
  EXPECT_EQ(2, device->CreateDevice(nullptr));
  g_Log.Close();

  // Exactly two requests: the one from the settings and one in safe mode. A third would mean that
  // safe mode is itself retried.
  ASSERT_EQ(2u, d3d.createRequests.size());
  const D3DPRESENT_PARAMETERS& safe = d3d.createRequests[1].parameters;
  EXPECT_EQ(640u, safe.BackBufferWidth);
  EXPECT_EQ(480u, safe.BackBufferHeight);
  EXPECT_EQ(D3DFMT_R5G6B5, safe.BackBufferFormat);
  EXPECT_EQ(D3DFMT_D16, safe.AutoDepthStencilFormat);
  EXPECT_EQ(D3DMULTISAMPLE_NONE, safe.MultiSampleType);
  EXPECT_EQ(D3DCREATE_SOFTWARE_VERTEXPROCESSING, d3d.createRequests[1].flags);
  EXPECT_EQ(nullptr, device->device);
  std::string log = test::ReadFile(logPath);
  EXPECT_NE(std::string::npos, log.find("Cant create HAL D3D_Device, try use safe mode.\r\n"));
  EXPECT_NE(std::string::npos, log.find("Cant create any HAL D3D_Device!\r\n"));
}

TEST_F(Creation, TheSafeModeBecomesTheRecordedMode) {
  device->CreateDevice(nullptr);
  // Safe mode overwrites the requested 1024x768 at 32 bits, so later readers of the settings, such
  // as the aspect ratio, see the mode last tried.
  const VideoSettings& s = device->videoSettings;
  EXPECT_EQ(640u, s.width);
  EXPECT_EQ(480u, s.height);
  EXPECT_EQ(D3DFMT_R5G6B5, s.backBufferFormat);
  EXPECT_EQ(16, s.bitCount);
  EXPECT_FLOAT_EQ(640.0f / 480.0f, device->GetAspectRatio());
}

TEST(DeviceErrors, ShowErrorBoxesTheMessageOfTheCode) {
  struct Case {
    uint32_t code;
    const char* text;
  };
  const Case cases[] = {
      {0x82000003u, "Could not find any compatible Direct3D\ndevices."},
      {0x8200000Cu, "Could not reset the Direct3D device."},
      {0x8007000Eu, "Not enough memory."},
      {0x8876017Cu, "Not enough video memory."},
      {0x82000002u, "Generic application error."},
  };
  std::unique_ptr<RenderDevice> device = std::make_unique<RenderDevice>();
  for (const Case& c : cases) {
    // A new log for each case, so the count of one box applies to this code alone.
    test::MessageBoxLog boxes;
    // HRESULT is signed and these codes have the top bit set, so they are written unsigned and
    // cast to the negative value.
    HRESULT code = static_cast<int32_t>(c.code);
    EXPECT_EQ(code, device->ShowError(code));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(c.text, boxes.Boxes()[0].text);
    EXPECT_EQ("Error!", boxes.Boxes()[0].caption);
    EXPECT_EQ(MB_ICONERROR, boxes.Boxes()[0].type);
  }
}

TEST(DeviceErrors, CapsQueriesWithoutAdapterOrDeviceAnswerNo) {
  std::unique_ptr<RenderDevice> device = std::make_unique<RenderDevice>();
  EXPECT_FALSE(device->SupportsVertexShader(2, 0));
  EXPECT_FALSE(device->CheckTextureFormat(D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8));
  EXPECT_EQ(0u, device->GetMaxTextureWidth());
}

}  // namespace
