/*
 * Runs a RenderDevice against a scripted Direct3D, whose adapters list chosen display modes, depth
 * formats and multisample types, and checks what the device makes of them. EnumerateAdapters
 * filters and sorts the modes, drops adapters left with none, and fills in the default video
 * settings. The later tests start from an enumerated device and change its mode, so they depend on
 * the sorted list and on those defaults.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderDevice.h"
#include "tests/engine/render/device/ScriptedDirect3D.h"
#include "tests/support/TestSupport.h"

namespace {

using test::Mode;
using test::ScriptedAdapter;
using test::ScriptedDirect3D;

ScriptedAdapter Adapter(const char* description, std::vector<D3DDISPLAYMODE> x8,
                        std::vector<D3DDISPLAYMODE> r5) {
  ScriptedAdapter adapter;
  adapter.description = description;
  adapter.x8r8g8b8Modes = std::move(x8);
  adapter.r5g6b5Modes = std::move(r5);
  adapter.caps = {};
  return adapter;
}

// The device gets a raw pointer to d3d. Members are destroyed in reverse order, so d3d has to stay
// declared first to outlive the device.
struct Enumerated {
  ScriptedDirect3D d3d;
  std::unique_ptr<RenderDevice> device = std::make_unique<RenderDevice>();
  HRESULT Run() {
    device->d3d = &d3d;
    return device->EnumerateAdapters();
  }
};

TEST(AdapterEnumeration, ModesAreFilteredDeduplicatedSortedAndSixteenBitComesFirst) {
  Enumerated e;
  e.d3d.adapters.push_back(Adapter(
      "Card",
      {Mode(1024, 768, D3DFMT_X8R8G8B8), Mode(800, 600, D3DFMT_X8R8G8B8), Mode(1024, 768, D3DFMT_X8R8G8B8),
       Mode(640, 400, D3DFMT_X8R8G8B8), Mode(1024, 600, D3DFMT_X8R8G8B8), Mode(320, 240, D3DFMT_X8R8G8B8)},
      {Mode(1024, 768, D3DFMT_R5G6B5), Mode(640, 480, D3DFMT_R5G6B5)}));
  ASSERT_EQ(0, e.Run());
  const AdapterInfo& info = e.device->adapters[0];
  struct Expected {
    uint32_t width, height;
    D3DFORMAT format;
  };
  // Three of the eight modes go: the repeated 1024 x 768, 640 x 400 for its height, and 320 x 240.
  // The rest are ordered by width, then height, and at equal size the 16-bit format comes first,
  // although it was given in the second list.
  const Expected expected[] = {{640, 480, D3DFMT_R5G6B5},
                               {800, 600, D3DFMT_X8R8G8B8},
                               {1024, 600, D3DFMT_X8R8G8B8},
                               {1024, 768, D3DFMT_R5G6B5},
                               {1024, 768, D3DFMT_X8R8G8B8}};
  ASSERT_EQ(5, info.modeCount);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(expected[i].width, info.modes[i].width) << i;
    EXPECT_EQ(expected[i].height, info.modes[i].height) << i;
    EXPECT_EQ(expected[i].format, info.modes[i].format) << i;
  }
  EXPECT_STREQ("HAL", info.deviceTypeName);
}

TEST(AdapterEnumeration, AnAdapterWithoutUsableModesIsDroppedAndItsRecordReused) {
  Enumerated e;
  // A width of 639 is one short of the 640 that the first test accepts, so this adapter keeps no
  // mode and the next one takes over record 0.
  e.d3d.adapters.push_back(
      Adapter("Small", {Mode(320, 240, D3DFMT_X8R8G8B8)}, {Mode(639, 480, D3DFMT_R5G6B5)}));
  e.d3d.adapters.push_back(Adapter("Big", {Mode(800, 600, D3DFMT_X8R8G8B8)}, {}));
  ASSERT_EQ(0, e.Run());
  EXPECT_EQ(1, e.device->adapterCount);
  EXPECT_STREQ("Big", e.device->adapters[0].identifier.Description);
}

TEST(AdapterEnumeration, NoUsableAdapterGivesTheNoDevicesCode) {
  Enumerated e;
  e.d3d.adapters.push_back(Adapter("Small", {Mode(320, 240, D3DFMT_X8R8G8B8)}, {}));
  EXPECT_EQ(RENDER_ERROR_NO_COMPATIBLE_DEVICES, e.Run());
  // The code must count as a failure for callers that test the result with FAILED alone.
  EXPECT_TRUE(FAILED(RENDER_ERROR_NO_COMPATIBLE_DEVICES));
  EXPECT_EQ(0, e.device->adapterCount);
}

TEST(AdapterEnumeration, KeepsTenAdaptersAndAHundredModes) {
  Enumerated e;
  std::vector<D3DDISPLAYMODE> many;
  // Every mode is distinct and large enough, so only the limit of 100 can shorten the list; entry
  // 99 is then 640 + 99 = 739 wide.
  for (UINT i = 0; i < 120; ++i) many.push_back(Mode(640 + i, 480, D3DFMT_X8R8G8B8));
  for (int i = 0; i < 12; ++i) e.d3d.adapters.push_back(Adapter("Card", many, {}));
  ASSERT_EQ(0, e.Run());
  EXPECT_EQ(RenderDevice::MaxAdapters, e.device->adapterCount);
  EXPECT_EQ(100, e.device->adapters[9].modeCount);
  EXPECT_EQ(739u, e.device->adapters[0].modes[99].width);
}

TEST(AdapterEnumeration, DefaultsTakeTheFirstModeAndTheDeepestDepthFormat) {
  struct Case {
    std::set<DWORD> depths;
    D3DFORMAT expected;
  };
  // The deepest supported depth format wins. With none supported the setting still becomes D16.
  const Case cases[] = {{{D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D32}, D3DFMT_D32},
                        {{D3DFMT_D16, D3DFMT_D24X8}, D3DFMT_D24X8},
                        {{D3DFMT_D16}, D3DFMT_D16},
                        {{}, D3DFMT_D16}};
  for (const Case& c : cases) {
    Enumerated e;
    e.d3d.adapters.push_back(
        Adapter("Card", {Mode(800, 600, D3DFMT_X8R8G8B8)}, {Mode(800, 600, D3DFMT_R5G6B5)}));
    e.d3d.adapters[0].depthFormats = c.depths;
    ASSERT_EQ(0, e.Run());
    const VideoSettings& s = e.device->videoSettings;
    EXPECT_EQ(800u, s.width);
    EXPECT_EQ(600u, s.height);
    // The first mode after sorting is the 16-bit one, which is why the bit count below is 16
    // although the adapter offers 32 bits at the same size.
    EXPECT_EQ(D3DFMT_R5G6B5, s.backBufferFormat);
    EXPECT_EQ(16, s.bitCount);
    EXPECT_EQ(D3DMULTISAMPLE_NONE, s.multiSampleType);
    EXPECT_EQ(0, s.windowed);
    EXPECT_EQ(100, s.brightness);
    EXPECT_EQ(c.expected, s.depthFormat);
  }
}

TEST(AdapterEnumeration, SettingsChosenEarlierAreKept) {
  Enumerated e;
  e.d3d.adapters.push_back(Adapter("Card", {Mode(800, 600, D3DFMT_X8R8G8B8)}, {}));
  // No listed mode is 1234 wide, so the value can only be there afterwards if the defaults left it
  // alone.
  e.device->videoSettings.width = 1234;
  e.device->videoSettings.brightness = 150;
  ASSERT_EQ(0, e.Run());
  EXPECT_EQ(1234u, e.device->videoSettings.width);
  EXPECT_EQ(150, e.device->videoSettings.brightness);
}

TEST(AdapterEnumeration, ThePerformanceAnalysisAdapterIsSelectedWithTheReferenceDevice) {
  Enumerated e;
  e.d3d.adapters.push_back(Adapter("Card", {Mode(800, 600, D3DFMT_X8R8G8B8)}, {}));
  // The description alone sets this adapter apart. It is chosen although it comes second, and the
  // default width is taken from its own modes, 1024 and not 800.
  e.d3d.adapters.push_back(Adapter("NVIDIA PerfHUD", {Mode(1024, 768, D3DFMT_X8R8G8B8)}, {}));
  ASSERT_EQ(0, e.Run());
  EXPECT_EQ(1u, e.device->selectedAdapter);
  EXPECT_EQ(D3DDEVTYPE_REF, e.device->deviceType);
  EXPECT_EQ(1024u, e.device->videoSettings.width);
}

TEST(AdapterEnumeration, SupportFlagsAreSetWhenEitherFormatPasses) {
  Enumerated e;
  e.d3d.adapters.push_back(Adapter("Card", {Mode(800, 600, D3DFMT_X8R8G8B8)}, {}));
  // Type 1 is offered by the adapter and still has to be reported as unsupported, while 2 is
  // simply not offered.
  e.d3d.adapters[0].multiSamples = {0, 1, 4};
  e.d3d.adapters[0].depthFormats = {D3DFMT_D24X8};
  ASSERT_EQ(0, e.Run());
  const AdapterInfo& info = e.device->adapters[0];
  EXPECT_TRUE(info.SupportsMultiSample(0));
  EXPECT_FALSE(info.SupportsMultiSample(1));
  EXPECT_FALSE(info.SupportsMultiSample(2));
  EXPECT_TRUE(info.SupportsMultiSample(4));
  EXPECT_FALSE(info.depthD16Supported);
  EXPECT_TRUE(info.depthD24X8Supported);
  EXPECT_FALSE(info.depthD32Supported);
}

// Enumeration leaves four modes in this order: 800 x 600 in 16 and 32 bits, then 1024 x 768 in 16
// and 32 bits. The settings start at the first of them.
struct ModeFixture : ::testing::Test {
  Enumerated e;
  void SetUp() override {
    e.d3d.adapters.push_back(Adapter("Card",
                                     {Mode(800, 600, D3DFMT_X8R8G8B8), Mode(1024, 768, D3DFMT_X8R8G8B8)},
                                     {Mode(800, 600, D3DFMT_R5G6B5), Mode(1024, 768, D3DFMT_R5G6B5)}));
    e.d3d.adapters[0].multiSamples = {0, 4};
    ASSERT_EQ(0, e.Run());
  }
  VideoSettings& settings() { return e.device->videoSettings; }
};

TEST_F(ModeFixture, SetDisplayModeTakesOnlyListedModesAndSupportedMultisampling) {
  struct Case {
    uint32_t width, height;
    int bits, multiSample;
    uint32_t expectedWidth;
    D3DFORMAT expectedFormat;
    int expectedMultiSample;
  };
  // Each case starts from the settings the one before it left. Mode and multisampling are judged
  // separately: the fourth case keeps the old mode but takes multisample 0, and the last takes the
  // mode but refuses 17.
  const Case cases[] = {
      {1024, 768, 32, 4, 1024, D3DFMT_X8R8G8B8, 4},
      {1024, 768, 16, 1, 1024, D3DFMT_R5G6B5, 4},   // type 1 is never accepted
      {1280, 1024, 32, 2, 1024, D3DFMT_R5G6B5, 4},  // neither listed nor supported: unchanged
      {800, 600, 24, 0, 1024, D3DFMT_R5G6B5, 0},    // 24 bits is no listed depth
      {800, 600, 32, 17, 800, D3DFMT_X8R8G8B8, 0},
  };
  for (const Case& c : cases) {
    e.device->SetDisplayMode(c.width, c.height, c.bits, c.multiSample);
    EXPECT_EQ(c.expectedWidth, settings().width) << c.width << "x" << c.height << "x" << c.bits;
    EXPECT_EQ(c.expectedFormat, settings().backBufferFormat) << c.width << "x" << c.height << "x" << c.bits;
    EXPECT_EQ(c.expectedMultiSample, static_cast<int>(settings().multiSampleType)) << c.multiSample;
  }
}

TEST_F(ModeFixture, NextAndPreviousModeWrapAtTheEnds) {
  // Works on a copy, since the mode functions step whatever settings they are given.
  VideoSettings s = settings();
  s.width = 1024;
  s.height = 768;
  // Size and bit count now name the last mode, while the format still says 16 bits. The step wraps
  // to the first mode, so the place in the list is not found by format.
  s.bitCount = 32;
  e.device->SelectNextMode(s);
  EXPECT_EQ(800u, s.width);
  EXPECT_EQ(16, s.bitCount);
  EXPECT_EQ(D3DFMT_R5G6B5, s.backBufferFormat);
  e.device->SelectPreviousMode(s);
  EXPECT_EQ(1024u, s.width);
  EXPECT_EQ(32, s.bitCount);
  // No mode is 999 wide. From an unknown mode, next goes to the first of the list and previous to
  // the last.
  s.width = 999;
  e.device->SelectNextMode(s);
  EXPECT_EQ(800u, s.width);
  EXPECT_EQ(16, s.bitCount);
  s.width = 999;
  e.device->SelectPreviousMode(s);
  EXPECT_EQ(1024u, s.width);
  EXPECT_EQ(32, s.bitCount);
}

}  // namespace
