/*
 * Checks how an animated scene turns its keys into a camera, with no panel involved. Most tests
 * start from the same two-key shot, move it with SetTime and read the blended values off the
 * scene. Keys written straight into the scene need BuildPathFromKeys before the next SetTime,
 * because the position comes from the path, while adding, deleting and loading keys bring the path
 * up to date themselves. The last tests feed key times that coincide or lie extremely far apart,
 * where the blend must stay finite.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "engine/assets/PostEffectRegistry.h"
#include "engine/render/RenderDevice.h"
#include "nodes/logic/AnimScene.h"
#include "scene/NodeTypeDesc.h"

namespace {

// The turn is in radians about the Y axis and is stored as a quaternion, hence the half angles: a
// quarter turn gives rot_y and rot_w of about 0.707 each.
AnimSceneKey KeyAt(float time, float x, float fov, float front, float far, float turn) {
  AnimSceneKey key;
  key.time = time;
  key.pos_x = x;
  key.pos_z = 2;
  key.fov = fov;
  key.FrontFocal = front;
  key.FarFocal = far;
  key.rot_y = std::sin(turn / 2);
  key.rot_w = std::cos(turn / 2);
  return key;
}

// A shot from A = (0, 0, 2) at frame 0 to B = (40, 0, 2) at frame 50, turning
// a quarter turn about the vertical axis.
class AnimSceneShot : public testing::Test {
 protected:
  void SetUp() override {
    g_ModelManager.quiet = true;
    scene = static_cast<AnimScene*>(AnimScene::Descriptor()->Create());
    scene->keys = {KeyAt(0, 0, 60, 2, 30, 0), KeyAt(50, 40, 80, 4, 50, D3DX_PI / 2)};
    scene->BuildPathFromKeys();
  }
  void TearDown() override { DestroyNode(scene); }
  AnimScene* scene = nullptr;
};

TEST_F(AnimSceneShot, HalfwayBlendsEveryValueOfTheTwoKeys) {
  scene->SetTime(25);
  // The position follows the path, so x is held only to lie between the keys, while the values
  // below are exact midpoints such as (60 + 80) / 2 = 70.
  EXPECT_GT(scene->x, 0);
  EXPECT_LT(scene->x, 40);
  EXPECT_NEAR(scene->z, 2, 1e-3f);
  EXPECT_FLOAT_EQ(scene->FOV, 70);
  EXPECT_FLOAT_EQ(scene->FrontFocal, 3);
  EXPECT_FLOAT_EQ(scene->FarFocal, 40);
  // Half the quarter turn: the forward axis (0, 0, 1) points between +Z and +X.
  EXPECT_NEAR(scene->yaw, 45, 1e-2f);
  EXPECT_NEAR(scene->pitch, 0, 1e-3f);
}

TEST_F(AnimSceneShot, OutsideTheKeysOnlyThePositionMoves) {
  scene->SetTime(10);
  // At frame 10 the FOV is 60 + 20 * 10 / 50 = 64, and it must still be that after the times
  // outside the keys.
  const float fov = scene->FOV;
  scene->SetTime(-5);
  EXPECT_FLOAT_EQ(scene->x, 0);
  scene->SetTime(60);
  EXPECT_FLOAT_EQ(scene->x, 40);
  EXPECT_FLOAT_EQ(scene->FOV, fov);
}

TEST_F(AnimSceneShot, AKeyAtAnOccupiedTimeReplacesIt) {
  scene->SetPosition(5, 6, 7);
  // The new key takes the scene's current position, so x 5 replaces the 40 of the key at frame 50.
  ASSERT_TRUE(scene->AddKeyAtTime(50));
  ASSERT_EQ(scene->keys.size(), 2u);
  EXPECT_FLOAT_EQ(scene->keys[1].pos_x, 5);
  ASSERT_TRUE(scene->AddKeyAtTime(20));
  ASSERT_EQ(scene->keys.size(), 3u);
  EXPECT_FLOAT_EQ(scene->keys[1].time, 20);
  // The path holds a record for each key and two more between neighbours: 3 * (3 - 1) + 1 = 7, and
  // 4 again once two keys are left.
  EXPECT_EQ(scene->path.recordCount, 7);
  scene->DeleteKeyAtTime(20);
  EXPECT_EQ(scene->keys.size(), 2u);
  EXPECT_EQ(scene->path.recordCount, 4);
}

TEST_F(AnimSceneShot, AFullShotRefusesANewKey) {
  scene->keys.clear();
  for (int i = 0; i < AnimScene::MaxKeys; ++i) scene->keys.push_back(KeyAt(i, i, 60, 2, 30, 0));
  scene->BuildPathFromKeys();
  EXPECT_EQ(scene->path.recordCount, 3 * (AnimScene::MaxKeys - 1) + 1);
  EXPECT_FALSE(scene->AddKeyAtTime(1000));
  // Frame 3 already has a key, so this replaces it and the count stays at the limit.
  EXPECT_TRUE(scene->AddKeyAtTime(3));
  EXPECT_EQ(static_cast<int>(scene->keys.size()), AnimScene::MaxKeys);
}

TEST_F(AnimSceneShot, ApplyCameraWritesTheSharedFocalPlanes) {
  scene->SetTime(25);
  scene->ApplyCamera();
  EXPECT_FLOAT_EQ(g_FrontFocal, 3);
  EXPECT_FLOAT_EQ(g_FarFocal, 40);
  D3DXMATRIX projection;
  g_RenderDevice.GetProjectionMatrix(projection);
  // The matrix entry is the cotangent of half the vertical FOV, and the FOV at frame 25 is 70
  // degrees.
  EXPECT_NEAR(projection._22, 1 / std::tan(35.0f * D3DX_PI / 180), 1e-3f);
}

TEST_F(AnimSceneShot, PreviewWrapsAtTheShotLength) {
  scene->preview = true;
  scene->currentTime = 95;
  scene->EditorPreview(0.6f);
  // The preview runs ten frames a second: 95 + 0.6 * 10 = 101, which wraps at 100 to 1, keeping
  // the overshoot.
  EXPECT_NEAR(scene->currentTime, 1, 1e-4f);
}

TEST_F(AnimSceneShot, LoadedKeysStartFromTheirDefaults) {
  TiXmlDocument document;
  document.Parse(
      "<Properties><Key><time val=\"10\"></time><rot_y val=\"1\"></rot_y></Key>"
      "<Key><time val=\"20\"></time><pos_x val=\"3\"></pos_x></Key></Properties>");
  scene->LoadProperties(document.FirstChildElement("Properties"));
  ASSERT_EQ(scene->keys.size(), 2u);
  EXPECT_FLOAT_EQ(scene->keys[0].rot_w, 0);
  EXPECT_FLOAT_EQ(scene->keys[0].rot_y, 1);
  EXPECT_FLOAT_EQ(scene->keys[1].fov, 75);
  EXPECT_FLOAT_EQ(scene->keys[1].FarFocal, 35);
  // Record 3 is the second key, after the first key and the two records between them; loading has
  // built the path without a further call.
  EXPECT_FLOAT_EQ(scene->path.points[3].x, 3);
  EXPECT_FLOAT_EQ(scene->path.points[3].keyTime, 20);
}

// Keys of one time (a hand-edited scene) blend as the first of them: the
// division by their time difference made the camera NaN, and the NaN
// reached the sound volumes.
TEST_F(AnimSceneShot, KeysOfOneTimeGiveTheFirstKeysCamera) {
  struct Case {
    const char* what;
    std::vector<AnimSceneKey> keys;
    float time;
    float x;
    float fov;
  };
  // The keys that share a time differ in FOV and focal planes, so the expected 60 shows that the
  // first of them was taken.
  const Case cases[] = {
      {"two keys at frame 0 before a third",
       {KeyAt(0, 5, 60, 2, 30, 0), KeyAt(0, 9, 80, 4, 50, 1), KeyAt(50, 40, 70, 3, 40, 0)},
       0,
       5,
       60},
      {"all keys at one frame", {KeyAt(10, 3, 60, 2, 30, 0.5f), KeyAt(10, 3, 80, 4, 50, 1)}, 10, 3, 60},
  };
  for (const Case& c : cases) {
    scene->keys = c.keys;
    scene->BuildPathFromKeys();
    scene->SetTime(c.time);
    for (float value : {scene->x, scene->y, scene->z, scene->FOV, scene->FrontFocal, scene->FarFocal,
                        scene->yaw, scene->pitch}) {
      EXPECT_TRUE(std::isfinite(value)) << c.what;
    }
    EXPECT_NEAR(scene->x, c.x, 1e-3f) << c.what;
    EXPECT_FLOAT_EQ(scene->FOV, c.fov) << c.what;
  }
}

// Key times at both ends of the float range: their difference overflowed a
// float and the blend became NaN.
TEST_F(AnimSceneShot, KeyTimesFarApartBlendFinitely) {
  // The times are 6e38 apart, beyond the largest float of about 3.4e38. Frame 0 is still halfway,
  // giving an FOV of 70, and 3e38 is the last key itself.
  scene->keys = {KeyAt(-3e38f, 0, 60, 2, 30, 0), KeyAt(3e38f, 0, 80, 4, 50, 0)};
  scene->BuildPathFromKeys();
  scene->SetTime(0);
  EXPECT_FLOAT_EQ(scene->FOV, 70);
  EXPECT_FLOAT_EQ(scene->FrontFocal, 3);
  scene->SetTime(3e38f);
  EXPECT_FLOAT_EQ(scene->FOV, 80);
  EXPECT_FLOAT_EQ(scene->FarFocal, 50);
}

}  // namespace
