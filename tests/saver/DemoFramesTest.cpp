// The built-in demo as the saver plays it (packed content, post effects,
// HUD), on SDL's offscreen driver at a fixed size, stepped by a fixed time
// step from its start with the local clock fixed, compared at a few moments
// against reference frames kept under tests/fixtures/demo-frames/. Between
// the moments the show is only updated (its motion, particles and waves run
// in the update); the last few steps before each moment are drawn too, so
// that what a frame keeps from the one before is in place.
//
// The references are the frames this test renders. To make them again (only
// from a build whose pictures are known good), run the test with
// TESSARY_WRITE_DEMO_FRAMES naming a folder, then store the PNGs it writes
// there recompressed (lossless):
//   TESSARY_WRITE_DEMO_FRAMES=/tmp/frames SDL_AUDIODRIVER=dummy
//     build/release/tests/saver/test_saver --gtest_filter='DemoFrames.*'
// and then, for each written PNG f:
//   convert f -define png:compression-level=9 -define png:compression-filter=5
//     -define png:compression-strategy=1 tests/fixtures/demo-frames/<name of f>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/MediaArchive.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "nodes/NodeTypes.h"
#include "platform/system/System.h"
#include "saver/SaverApp.h"
#include "scene/SceneManager.h"
#include "tests/support/TestSupport.h"
#include "tests/support/device/PresentedFrame.h"

namespace {

const UINT kWidth = 400, kHeight = 300;
// Twenty-five steps a second, as a slow software-rendered show runs.
const float kStep = 0.04f;
const int kDrawnSteps = 4;
const LocalClockMoment kClockMoment = {2024, 3, 9, 10, 8, 42};

// Filtering by the texture units rounds differently from filtering built in
// a shader, and a blur or glow spreads each difference over its kernel: a
// level or two almost everywhere, more on a few edge pixels. A frame blurred
// by 0.6 pixels has a tenth of its pixels beyond the levels; one two levels
// brighter, too high a mean.
const int kLevels = 6;
const double kMostBeyondLevels = 0.01;  // of the pixels
const double kMeanLevels = 1.0;

// The saver on the offscreen device in a window of the test's size instead
// of the desktop's or the settings' mode.
class OffscreenSaver : public SaverApp {
 protected:
  void SetDisplayModeForDevice(HWND) override {
    g_RenderDevice.videoSettings.windowed = 1;
    g_RenderDevice.videoSettings.width = kWidth;
    g_RenderDevice.videoSettings.height = kHeight;
  }
};

struct Moment {
  float seconds;
  const char* name;  // of its reference file, after what it shows
};

struct Frame {
  std::vector<uint8_t> rgb;  // rows top first
};

Frame ToRgb(const std::vector<uint32_t>& pixels) {
  Frame frame;
  frame.rgb.reserve(pixels.size() * 3);
  for (uint32_t pixel : pixels) {
    frame.rgb.push_back(uint8_t(pixel >> 16));
    frame.rgb.push_back(uint8_t(pixel >> 8));
    frame.rgb.push_back(uint8_t(pixel));
  }
  return frame;
}

Frame ReadPng(const std::string& path) {
  Frame frame;
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
  if (pixels && UINT(width) == kWidth && UINT(height) == kHeight)
    frame.rgb.assign(pixels, pixels + size_t(width) * height * 3);
  stbi_image_free(pixels);
  return frame;
}

struct Difference {
  int largest = 0;
  double beyondLevels = 0;  // share of the pixels with a channel beyond kLevels
  double mean = 0;          // levels, over every channel
};

Difference Compare(const Frame& a, const Frame& b) {
  Difference difference;
  size_t beyond = 0;
  uint64_t sum = 0;
  for (size_t pixel = 0; pixel < a.rgb.size(); pixel += 3) {
    int widest = 0;
    for (size_t channel = pixel; channel < pixel + 3; ++channel) {
      int levels = std::abs(int(a.rgb[channel]) - int(b.rgb[channel]));
      sum += levels;
      if (levels > widest) widest = levels;
    }
    if (widest > kLevels) ++beyond;
    if (widest > difference.largest) difference.largest = widest;
  }
  difference.beyondLevels = double(beyond) / double(a.rgb.size() / 3);
  difference.mean = double(sum) / double(a.rgb.size());
  return difference;
}

class DemoFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CrtSrand(1);
    SetLocalClockOverride(&kClockMoment);
    SetResourceModulePath(TESSARY_EXECUTABLE);
    RegisterSceneTypes();
    ASSERT_EQ(g_RenderDevice.Initialize(), 0);
    ASSERT_EQ(saver_.InitDevice(nullptr), 0);
    saver_.LoadHudTextures();
    SceneManager& scene = SceneManager::Instance();
    scene.Init();
    bool loaded = MediaArchive::ExtractToTempFile("Data\\Scene.xml", "scene", [&scene](const char* path) {
      EXPECT_EQ(scene.LoadScene(path), S_OK);
    });
    ASSERT_TRUE(loaded);
    scene.StartPlay();
  }

  void TearDown() override {
    SceneManager::Instance().Clear();
    saver_.Shutdown();
    SetResourceModulePath(nullptr);
    SetLocalClockOverride(nullptr);
  }

  // One frame of the saver's loop with the clock's step fixed, drawn or not.
  void Step(bool drawn) {
    g_TextureManager.Tick(kStep);
    SceneManager::Instance().Update(kStep);
    saver_.FrameMove(kStep);
    if (drawn) saver_.Render(kStep);
  }

  OffscreenSaver saver_;
};

TEST_F(DemoFrames, MatchTheReferenceFramesAtFixedMoments) {
  const Moment moments[] = {
      {8.0f, "t08-column-particles-glow"},
      {22.0f, "t22-ocean-terrain"},
      {30.0f, "t30-sea-depth-of-field"},
      {34.0f, "t34-sun-flare-glow"},
  };
  const char* writeTo = getenv("TESSARY_WRITE_DEMO_FRAMES");
  int step = 0;
  for (const Moment& moment : moments) {
    const int last = int(std::lround(moment.seconds / kStep));
    for (; step < last; ++step) Step(step >= last - kDrawnSteps);
    Frame frame = ToRgb(test::ReadPresentedFrame(g_RenderDevice.device, kWidth, kHeight));
    ASSERT_EQ(frame.rgb.size(), size_t(kWidth) * kHeight * 3) << moment.name;
    const std::string file = std::string(moment.name) + ".png";
    if (writeTo) {
      const std::string path = std::string(writeTo) + "/" + file;
      EXPECT_NE(stbi_write_png(path.c_str(), int(kWidth), int(kHeight), 3, frame.rgb.data(), int(kWidth * 3)), 0)
          << path;
      continue;
    }
    Frame reference = ReadPng(test::FixturePath("demo-frames/" + file));
    ASSERT_EQ(reference.rgb.size(), frame.rgb.size()) << file;
    const Difference difference = Compare(frame, reference);
    EXPECT_TRUE(difference.beyondLevels <= kMostBeyondLevels && difference.mean <= kMeanLevels)
        << file << ": " << difference.beyondLevels * 100 << "% of the pixels beyond " << kLevels
        << " levels, mean " << difference.mean << " levels, largest " << difference.largest;
  }
}

}  // namespace
