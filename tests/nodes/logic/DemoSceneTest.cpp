// The demo scene's cameras, read through the scene file reader.
#include <gtest/gtest.h>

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

TEST(DemoScene, CameraTracksLoadAndTravel) {
  g_ModelManager.quiet = true;
  NodeTypeRegistry& types = NodeTypeRegistry::Instance();
  for (NodeTypeDesc* type : {StaticCamera::Descriptor(), CameraTrack::Descriptor(),
                             AnimatedCamera::Descriptor(), AnimScene::Descriptor(), Track::Descriptor()}) {
    types.Register(type);
  }
  SceneManager& scene = SceneManager::Instance();
  scene.Init();
  ASSERT_EQ(scene.LoadScene(DemoScenePath().c_str()), S_OK);
  NamedGroup* tracks = NamedGroups::Instance().Find("CameraTrack");
  ASSERT_NE(tracks, nullptr);
  ASSERT_EQ(tracks->members.size(), 2u);
  for (SceneNode* member : tracks->members) {
    CameraTrack* track = static_cast<CameraTrack*>(member);
    EXPECT_TRUE(track->path.CanTravel()) << track->Name;
    track->Restart(0);
    int steps = 0;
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

}  // namespace
