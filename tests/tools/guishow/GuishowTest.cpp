// guishow on a private X server: "guishow Model --png" writes the frame its
// window shows. Where the model panel sits (docked in the node editor at the
// right edge) the skin's rollout and collector backs show; the desktop
// around the node editor is the background; an unknown type is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/d3dx9/DecodedImage.h"
#include "platform/d3dx9/ImageDecoder.h"
#include "tests/support/TestSupport.h"

namespace {

const uint32_t kBackground = 0x404850;
// The node editor stands at the right edge of the 1024 x 768 frame, 260
// wide; the model panel fills its docking collector, 240 wide from 8 units
// inside it and 64 below the frame's top.
const int kEditorLeft = 1024 - 260;
const int kPanelLeft = kEditorLeft + 8, kPanelTop = 64, kPanelWidth = 240, kPanelBottom = 700;

// guishow's exit status, run in the loose Data folder; -1 when it did not
// end within a minute.
int RunGuishow(const std::vector<std::string>& arguments) {
  pid_t child = fork();
  if (child == 0) {
    if (chdir(TESSARY_LOOSE_DATA_FOLDER) != 0) _exit(127);
    std::vector<char*> argv = {const_cast<char*>(GUISHOW_PATH)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execv(GUISHOW_PATH, argv.data());
    _exit(127);
  }
  int status = 0;
  for (int waited = 0; waited < 600; ++waited) {
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return -1;
}

DecodedImage::Level ReadPng(const std::string& path) {
  const std::string bytes = test::ReadFile(path);
  DecodedImage image;
  if (!ImageDecoder::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &image) ||
      image.levels.empty())
    return {};
  return image.levels[0];
}

uint32_t Rgb(const DecodedImage::Level& picture, int x, int y) {
  return picture.texels[size_t(y) * picture.width + x] & 0xFFFFFF;
}

// The colour of a single-sprite skin element: the middle of its texels.
uint32_t SkinColour(const DecodedImage::Level& skin, int u, int v) { return Rgb(skin, u + 2, v + 2); }

TEST(Guishow, TheModelPanelShowsInTheSkinWhereItIsDocked) {
  const std::string png = test::TempFolder() + "/model.png";
  ASSERT_EQ(RunGuishow({"Model", "--png", png}), 0);
  const DecodedImage::Level frame = ReadPng(png);
  ASSERT_EQ(frame.width, 1024u);
  ASSERT_EQ(frame.height, 768u);
  const DecodedImage::Level skin = ReadPng(std::string(TESSARY_LOOSE_DATA_FOLDER) + "/Data/GUI/Skin.png");
  ASSERT_FALSE(skin.texels.empty());
  // The skin's sprites of the rollout back and of the window's client
  // area, which the collector's back shares (Skin.xml).
  const uint32_t rolloutBack = SkinColour(skin, 426, 30);
  const uint32_t windowBack = SkinColour(skin, 2, 2);
  ASSERT_NE(rolloutBack, windowBack);
  int inside = 0, outside = 0, window = 0;
  for (int y = kPanelTop; y < kPanelBottom; ++y) {
    for (int x = kEditorLeft; x < 1024; ++x) {
      const bool panel = x >= kPanelLeft && x < kPanelLeft + kPanelWidth;
      (panel ? inside : outside) += Rgb(frame, x, y) == rolloutBack;
      window += Rgb(frame, x, y) == windowBack;
    }
  }
  EXPECT_GT(inside, 20000) << "the panel's rollouts, about 200 x 550 with their widgets";
  EXPECT_EQ(outside, 0) << "and only there";
  EXPECT_GT(window, 10000) << "the node editor and the collector around them";
  for (int y = 0; y < 768; y += 8) {
    for (int x = 0; x < kEditorLeft; x += 8) {
      if (Rgb(frame, x, y) == kBackground) continue;
      ADD_FAILURE() << "drawn beside the node editor at (" << x << ", " << y << "): " << std::hex
                    << Rgb(frame, x, y);
      return;
    }
  }
}

TEST(Guishow, AnUnknownTypeOrNoTypeIsRefused) {
  EXPECT_EQ(RunGuishow({"NoSuchType", "--png", test::TempFolder() + "/none.png"}), 2);
  EXPECT_EQ(RunGuishow({}), 2);
}

}  // namespace
