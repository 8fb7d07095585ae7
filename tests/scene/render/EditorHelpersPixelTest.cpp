/*
 * Renders the scene offscreen and counts the pixels of one exact colour, so that the grid or the
 * selected node's box shows as a count above a minimum and its absence as zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scene/SceneManager.h"
#include "tests/support/OffscreenDevice.h"

namespace {

// The scene's grid and selection box on a real device, seen from above.
struct EditorHelpers : test::OffscreenDevice {
  void SetUp() override {
    OffscreenDevice::SetUp();
    scene.Init();
    // The view is straight down the y axis, so up has to be another axis, here +z.
    D3DXVECTOR3 eye(0, 20, 0), at(0, 0, 0), up(0, 0, 1);
    g_RenderDevice.SetCamera(eye, at, up);
    g_RenderDevice.SetPerspective(45.0f, 0.5f, 50.0f);
  }
  void TearDown() override {
    // The scene is a singleton and the selected node a local of the test, so the pointer must not
    // stay behind.
    scene.SelectedNode = nullptr;
    scene.playing = false;
    OffscreenDevice::TearDown();
  }
  // Draws a frame and counts its pixels of the colour.
  int Count(bool helpers, uint32_t colour) {
    BeginFrame(0xFF000000);
    scene.Render(0, helpers);
    int count = 0;
    // The mask drops alpha, so 0xFF777777 counts as 0x777777.
    for (uint32_t pixel : EndFrame()) count += (pixel & 0xFFFFFF) == colour;
    return count;
  }

  SceneManager& scene = SceneManager::Instance();
};

TEST_F(EditorHelpers, TheGridShowsOutsidePlayOnly) {
  EXPECT_GT(Count(true, 0x777777), 200);
  EXPECT_GT(Count(true, 0x333333), 20);
  EXPECT_EQ(Count(false, 0x777777), 0);
  scene.playing = true;
  EXPECT_EQ(Count(true, 0x777777), 0);
}

TEST_F(EditorHelpers, TheSelectedNodesBoxShowsWhenBothFlagsAreSet) {
  SceneNode node;
  node.box = {3, -3, 3, -3, 3, -3};
  scene.SelectedNode = &node;
  EXPECT_GT(Count(true, 0xFFFFFF), 40);
  node.boxShown = false;
  EXPECT_EQ(Count(true, 0xFFFFFF), 0);
  node.boxShown = true;
  node.boxMeaningful = false;
  EXPECT_EQ(Count(true, 0xFFFFFF), 0);
}

}  // namespace
