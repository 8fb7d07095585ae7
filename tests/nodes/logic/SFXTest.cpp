#include "nodes/logic/SFX.h"

#include <gtest/gtest.h>

#include "engine/assets/ModelManager.h"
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
    float factor;
  } cases[] = {{0, 1}, {10, 1}, {20, 0.5f}, {25, 0.25f}, {30, 0}, {35, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(sound->DistanceFactor(c.distance), c.factor) << c.distance;
  // Equal distances: full volume up to them, silence beyond, never a division by zero.
  sound->DistToFall = sound->Distance;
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
  sound->Update(1.5f, 0);
  EXPECT_FLOAT_EQ(sound->fadeIn, 1.0f);
  sound->EndPlay();
  EXPECT_EQ(sound->sample, -1);
}

}  // namespace
