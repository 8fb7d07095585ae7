/*
 * Exercises how RenderDevice saves its video settings to "video.ini" and loads them again. The
 * fixture enumerates one scripted adapter with two sizes in two formats; a test then sets a mode
 * or writes a file by hand, calls WriteVideoIni or ReadVideoIni, and looks at the file or at
 * videoSettings. Which values are accepted from the file depends on that adapter's lists and on
 * whether the file asks for a window.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderDevice.h"
#include "tests/engine/render/device/ScriptedDirect3D.h"
#include "tests/support/TestSupport.h"

namespace {

using test::Mode;

// The tests run in their own working folder, where "video.ini" lives.
struct VideoIni : ::testing::Test {
  // Declared before device so that it is destroyed after it: device holds a plain pointer to this
  // object.
  test::ScriptedDirect3D d3d;
  std::unique_ptr<RenderDevice> device = std::make_unique<RenderDevice>();

  void SetUp() override {
    test::ScriptedAdapter adapter;
    adapter.description = "Card";
    adapter.x8r8g8b8Modes = {Mode(800, 600, D3DFMT_X8R8G8B8), Mode(1024, 768, D3DFMT_X8R8G8B8)};
    adapter.r5g6b5Modes = {Mode(800, 600, D3DFMT_R5G6B5), Mode(1024, 768, D3DFMT_R5G6B5)};
    adapter.depthFormats = {D3DFMT_D16, D3DFMT_D24X8};
    // Types 0 and 4 pass, as do the 16 and 24 bit depth formats above; the tests below use 1 and
    // 32 as refused values.
    adapter.multiSamples = {0, 4};
    adapter.caps = {};
    d3d.adapters.push_back(adapter);
    device->d3d = &d3d;
    // The adapter and the d3d pointer must be in place before this call, which reads the modes
    // through them.
    ASSERT_EQ(0, device->EnumerateAdapters());
  }
  VideoSettings& settings() { return device->videoSettings; }
};

TEST_F(VideoIni, WritesSevenLinesInOrderWithCrLf) {
  device->SetDisplayMode(1024, 768, 16, 4);
  settings().depthFormat = D3DFMT_D24X8;
  settings().brightness = 130;
  device->WriteVideoIni();
  // The key is spelled "Heigth" in the file, and reading and writing must agree on it. FullScreen
  // is the inverse of windowed, and D3DFMT_D24X8 is stored as its 24 depth bits.
  EXPECT_EQ(
      "FullScreen=1\r\nWidth=1024\r\nHeigth=768\r\nBitCount=16\r\nZBuffer_Depth=24\r\nMultiSampleType=4\r\n"
      "Brightness=130\r\n",
      test::ReadFile("video.ini"));
}

TEST_F(VideoIni, WrittenAndReadBackRestoresTheSettings) {
  device->SetDisplayMode(800, 600, 32, 4);
  settings().depthFormat = D3DFMT_D16;
  settings().brightness = 70;
  device->WriteVideoIni();
  // A copy, because settings() returns a reference and the lines below overwrite what it refers
  // to.
  VideoSettings written = settings();

  // Size, bit count, multisampling, depth format and brightness are all moved away from the
  // written values, so a match afterwards can come only from the file.
  device->SetDisplayMode(1024, 768, 16, 0);
  settings().depthFormat = D3DFMT_D24X8;
  settings().brightness = 100;
  device->ReadVideoIni();
  EXPECT_EQ(written.width, settings().width);
  EXPECT_EQ(written.height, settings().height);
  EXPECT_EQ(written.backBufferFormat, settings().backBufferFormat);
  EXPECT_EQ(written.bitCount, settings().bitCount);
  EXPECT_EQ(written.depthFormat, settings().depthFormat);
  EXPECT_EQ(written.multiSampleType, settings().multiSampleType);
  EXPECT_EQ(70, settings().brightness);
  EXPECT_EQ(0, settings().windowed);
}

TEST_F(VideoIni, UnsupportedOrUnlistedValuesKeepTheCurrentOnes) {
  device->SetDisplayMode(800, 600, 32, 0);
  // Values are judged one by one: 1280 by 1024 is not among the adapter's modes, depth 32 and
  // multisample type 1 are refused and FullScreen=7 changes nothing, yet the brightness of 120 is
  // still taken. The bare line feeds are accepted as well as CR LF.
  test::WriteFile("video.ini",
                  "FullScreen=7\nWidth=1280\nHeigth=1024\nBitCount=32\nZBuffer_Depth=32\nMultiSampleType=1\n"
                  "Brightness=120\n");
  settings().depthFormat = D3DFMT_D16;
  settings().windowed = 0;
  device->ReadVideoIni();
  EXPECT_EQ(800u, settings().width);
  EXPECT_EQ(D3DFMT_D16, settings().depthFormat);
  EXPECT_EQ(D3DMULTISAMPLE_NONE, settings().multiSampleType);
  EXPECT_EQ(0, settings().windowed);
  EXPECT_EQ(120, settings().brightness);
}

TEST_F(VideoIni, WindowedTakesTheSizeAsReadIn32Bits) {
  test::WriteFile("video.ini",
                  "FullScreen=0\r\nWidth=640\r\nHeigth=360\r\nBitCount=16\r\nZBuffer_Depth=16\r\n"
                  "MultiSampleType=0\r\nBrightness=100\r\n");
  // A window need not match a display mode, so 640 by 360 is taken although the adapter does not
  // list it. The 16 bit colour and depth requests give way to 32 bits and D24X8.
  device->ReadVideoIni();
  EXPECT_EQ(1, settings().windowed);
  EXPECT_EQ(640u, settings().width);
  EXPECT_EQ(360u, settings().height);
  EXPECT_EQ(32, settings().bitCount);
  EXPECT_EQ(D3DFMT_A8R8G8B8, settings().backBufferFormat);
  EXPECT_EQ(D3DFMT_D24X8, settings().depthFormat);
}

TEST_F(VideoIni, AWindowOfNoSizeKeepsTheCurrentSize) {
  device->SetDisplayMode(800, 600, 32, 0);
  // Neither a negative nor a zero size may replace the current one; -5 must not turn into a huge
  // unsigned width.
  test::WriteFile("video.ini", "FullScreen=0\nWidth=-5\nHeigth=0\n");
  device->ReadVideoIni();
  EXPECT_EQ(800u, settings().width);
  EXPECT_EQ(600u, settings().height);
}

TEST_F(VideoIni, AMissingFileGivesTheDefaultsAndWritesThem) {
  // Set to windowed first, so the full-screen result has to come from the defaults. The file does
  // not exist yet; the last check shows that the read created it.
  settings().windowed = 1;
  device->ReadVideoIni();
  EXPECT_EQ(0, settings().windowed);
  EXPECT_EQ(1024u, settings().width);
  EXPECT_EQ(768u, settings().height);
  EXPECT_EQ(32, settings().bitCount);
  EXPECT_EQ(D3DFMT_D24X8, settings().depthFormat);
  EXPECT_EQ(D3DMULTISAMPLE_NONE, settings().multiSampleType);
  EXPECT_NE(std::string::npos, test::ReadFile("video.ini").find("Heigth=768\r\n"));
}

}  // namespace
