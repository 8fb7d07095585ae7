// The demo scene's cameras, read through the scene file reader.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/ModelManager.h"
#include "nodes/logic/AnimScene.h"
#include "nodes/logic/AnimatedCamera.h"
#include "nodes/logic/CameraTrack.h"
#include "nodes/logic/StaticCamera.h"
#include "nodes/logic/Track.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"

namespace {

// The demo scene in the source tree's content folder.
std::string DemoScenePath() { return std::string(TESSARY_DATA_FOLDER) + "/Scene.xml"; }

// The column stands on the vertical axis, its middle at this height.
const float kColumnMiddle = 2.5f;

// The distance from the vertical axis, height left out.
float AxisDistance(float x, float z) { return std::sqrt(x * x + z * z); }

// ASSERT_EQ needs a void function and leaves this one alone when it fails, so each test still
// checks the group it looks up before using it.
void LoadDemoCameras() {
  g_ModelManager.quiet = true;
  NodeTypeRegistry& types = NodeTypeRegistry::Instance();
  for (NodeTypeDesc* type : {StaticCamera::Descriptor(), CameraTrack::Descriptor(),
                             AnimatedCamera::Descriptor(), AnimScene::Descriptor(), Track::Descriptor()}) {
    // The registry is a singleton that lives on between the tests, so a type registered by an
    // earlier one is not registered again.
    if (!types.FindByKey(type->GetKey())) types.Register(type);
  }
  SceneManager& scene = SceneManager::Instance();
  // The scene is initialised before each load, and each test clears it at its end, because the
  // next test loads into the same instance.
  scene.Init();
  ASSERT_EQ(scene.LoadScene(DemoScenePath().c_str()), S_OK);
}

TEST(DemoScene, CameraTracksLoadAndTravel) {
  LoadDemoCameras();
  SceneManager& scene = SceneManager::Instance();
  NamedGroup* tracks = NamedGroups::Instance().Find("CameraTrack");
  ASSERT_NE(tracks, nullptr);
  ASSERT_EQ(tracks->members.size(), 2u);
  for (SceneNode* member : tracks->members) {
    CameraTrack* track = static_cast<CameraTrack*>(member);
    EXPECT_TRUE(track->path.CanTravel()) << track->Name;
    track->Restart(0);
    int steps = 0;
    // The cap keeps a track that never reaches its end from hanging the test: 10000 steps of 0.1
    // are 1000 seconds. The lower bound below asks for more than 5 seconds of travel, so a track
    // that ends at once fails too.
    while (!track->motion.ended && steps < 10000) {
      track->Advance(0.1f);
      ++steps;
    }
    EXPECT_TRUE(track->motion.ended) << track->Name;
    EXPECT_GT(steps, 50) << track->Name;
  }
  NamedGroup* cameras = NamedGroups::Instance().Find("StaticCamera");
  ASSERT_NE(cameras, nullptr);
  EXPECT_EQ(cameras->members.size(), 1u);
  NamedGroup* recordings = NamedGroups::Instance().Find("AnimatedCamera");
  ASSERT_NE(recordings, nullptr);
  EXPECT_STREQ(static_cast<AnimatedCamera*>(recordings->members[0])->CMD_File.fileName, "Orbit.ecm");
  scene.Clear();
}

// The key-framed shot keeps the column in view from outside it for its
// whole length.
TEST(DemoScene, TheShotLooksAtTheColumnFromOutside) {
  LoadDemoCameras();
  NamedGroup* shots = NamedGroups::Instance().Find("AnimScene");
  ASSERT_NE(shots, nullptr);
  ASSERT_EQ(shots->members.size(), 1u);
  AnimScene* shot = static_cast<AnimScene*>(shots->members[0]);
  EXPECT_GE(shot->keys.size(), 2u);
  // The last key lies exactly on the last frame, so the loop below, which includes Num_Frames,
  // runs from the first frame to the final key.
  EXPECT_EQ(shot->keys.back().time, float(shot->Num_Frames));
  const float kDegrees = 3.14159265f / 180.0f;
  for (int frame = 0; frame <= shot->Num_Frames; ++frame) {
    shot->SetTime(float(frame));
    EXPECT_GT(AxisDistance(shot->x, shot->z), 5.0f) << frame;
    EXPECT_GT(shot->y, 1.0f) << frame;
    // The unit view direction from the angles in degrees: pitch 0 and yaw 0 look along +X, yaw 90
    // along +Z, and a positive pitch looks up.
    D3DXVECTOR3 view(std::cos(shot->pitch * kDegrees) * std::cos(shot->yaw * kDegrees),
                     std::sin(shot->pitch * kDegrees),
                     std::cos(shot->pitch * kDegrees) * std::sin(shot->yaw * kDegrees));
    D3DXVECTOR3 toColumn(-shot->x, kColumnMiddle - shot->y, -shot->z);
    D3DXVec3Normalize(&toColumn, &toColumn);
    // Both vectors have length 1, so the dot product is the cosine of the angle between them;
    // above 0.95 the column's middle is within about 18 degrees of the view's centre.
    EXPECT_GT(D3DXVec3Dot(&view, &toColumn), 0.95f) << frame;
  }
  SceneManager::Instance().Clear();
}

// The lantern's ring runs round the column, clear of it, and comes back.
TEST(DemoScene, TheRingTrackCirclesTheColumn) {
  LoadDemoCameras();
  NamedGroup* tracks = NamedGroups::Instance().Find("Track");
  ASSERT_NE(tracks, nullptr);
  ASSERT_EQ(tracks->members.size(), 1u);
  Track* ring = static_cast<Track*>(tracks->members[0]);
  ASSERT_TRUE(ring->path.CanTravel());
  ring->Restart(0);
  float turned = 0;
  float angle = std::atan2(ring->motion.z, ring->motion.x);
  int steps = 0;
  while (!ring->motion.ended && steps < 10000) {
    ring->Advance(0.05f);
    const float next = std::atan2(ring->motion.z, ring->motion.x);
    // The angle from atan2 jumps at half a turn, and the remainder takes the short way across:
    // from 3.1 to -3.1 the plain difference is -6.2, which becomes about 0.08.
    turned += std::remainder(next - angle, 2.0f * 3.14159265f);
    angle = next;
    // The ring may be from 3.2 to 4.0 away from the axis at each step.
    EXPECT_NEAR(AxisDistance(ring->motion.x, ring->motion.z), 3.6f, 0.4f) << steps;
    ++steps;
  }
  EXPECT_TRUE(ring->motion.ended);
  EXPECT_GT(steps * 0.05f, 8.0f) << "a lap at a stroll, not a blur";
  // The signed steps add up to one full turn, in either direction; a path that swung back and
  // forth would cancel itself out and fail.
  EXPECT_NEAR(std::fabs(turned), 2.0f * 3.14159265f, 0.3f);
  SceneManager::Instance().Clear();
}

}  // namespace
