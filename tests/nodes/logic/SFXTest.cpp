/*
 * Checks how a sound's volume follows distance and play time. The distance curve is asked for
 * directly, while the fade is driven through BeginPlay, Update and EndPlay. The playing flag and
 * the view matrix belong to global objects, so what a test changes there is put back before the
 * next test runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assets/ModelManager.h"
#include "engine/render/RenderDevice.h"
#include "nodes/logic/SFX.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"

namespace {

class SFXTest : public testing::Test {
 protected:
  void SetUp() override {
    g_ModelManager.quiet = true;
    sound = static_cast<SFX*>(SFX::Descriptor()->Create());
  }
  void TearDown() override {
    DestroyNode(sound);
    SceneManager::Instance().playing = false;
  }
  SFX* sound = nullptr;
};

TEST_F(SFXTest, VolumeFallsOffLinearlyBetweenItsDistances) {
  struct Case {
    float distance;
    // The default sound is full up to 10 and silent from 30, so 25 gives (30 - 25) / 20 = 0.25.
    float factor;
  } cases[] = {{0, 1}, {10, 1}, {20, 0.5f}, {25, 0.25f}, {30, 0}, {35, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(sound->DistanceFactor(c.distance), c.factor) << c.distance;
  // Equal distances: full volume up to them, silence beyond, never a division by zero.
  sound->DistToFall = sound->Distance;
  // The default Distance is 30, so 30 itself still counts as inside and 30.5 as outside.
  EXPECT_FLOAT_EQ(sound->DistanceFactor(30), 1);
  EXPECT_FLOAT_EQ(sound->DistanceFactor(30.5f), 0);
}

TEST_F(SFXTest, FadesInOverTwoSecondsOfPlay) {
  sound->SND3D = false;
  sound->BeginPlay();
  sound->Update(1.0f, 0);
  EXPECT_FLOAT_EQ(sound->fadeIn, 0) << "outside play";
  SceneManager::Instance().playing = true;
  sound->Update(1.0f, 0);
  EXPECT_FLOAT_EQ(sound->fadeIn, 0.5f);
  // At half a unit per second this step would reach 0.5 + 0.75 = 1.25, so the fade must stop at 1.
  sound->Update(1.5f, 0);
  EXPECT_FLOAT_EQ(sound->fadeIn, 1.0f);
  sound->EndPlay();
  EXPECT_EQ(sound->sample, -1);
}

// A camera gone NaN, or a volume beyond what an int holds, must still give
// the sound a defined volume (the sanitizer build stopped on the cast).
TEST_F(SFXTest, ANaNCameraOrAHugeVolumeStillGivesADefinedVolume) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    bool positional;
    float volume;
    float viewEntry;
  } cases[] = {{true, 100, nan}, {true, 3e38f, 0}, {false, 3e38f, 0}, {false, -3e38f, 0}};
  SceneManager::Instance().playing = true;
  for (const Case& c : cases) {
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    view._41 = c.viewEntry;
    g_RenderDevice.SetViewMatrix(view);
    sound->SND3D = c.positional;
    sound->Volume = c.volume;
    sound->z = 20;
    sound->fadeIn = 1;
    sound->Update(0.5f, 0);
    EXPECT_FLOAT_EQ(sound->fadeIn, 1);
  }
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  // The render device outlives the test, so a view holding NaN must not stay in it.
  g_RenderDevice.SetViewMatrix(identity);
}

}  // namespace
