/*
 * Plays small sets of camera, track and scene nodes through the controller and checks which item
 * starts, when it starts and which view it publishes. Nodes register through their descriptors,
 * BeginPlay builds the playlist from them, and Play then steps the controller and the nodes
 * together. Item starts are recorded by a subclass, so a test can compare the order after many
 * passes. The playing flag, the view camera and the scene's object list are shared state, and
 * BeginPlay has to come after the nodes are made.
 */
#include "nodes/logic/SaverController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "nodes/logic/AnimScene.h"
#include "nodes/logic/CameraTrack.h"
#include "nodes/logic/StaticCamera.h"
#include "platform/system/System.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"

namespace {

// Records the node of every item start.
class RecordingController : public SaverController {
 public:
  // The base call goes first because it chooses currentItem. A negative index means nothing could
  // be started, and then there is no entry to record.
  void StartItem() override {
    SaverController::StartItem();
    if (currentItem < 0) return;
    const PlaylistEntry& item = playlist[currentItem];
    started.push_back(item.track ? static_cast<SceneNode*>(item.track)
                                 : item.camera ? static_cast<SceneNode*>(item.camera)
                                               : static_cast<SceneNode*>(item.scene));
  }
  std::vector<SceneNode*> started;
};

// Camera nodes made through their descriptors and a recording controller,
// played frame by frame as the scene manager would: controller first.
class SaverControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    g_ModelManager.quiet = true;
    // A fixed seed makes the shuffles the same on every run, so a failure can be repeated.
    CrtSrand(1234);
    controller = NewNode<RecordingController>();
    controller->Init();
    SceneManager::Instance().playing = true;
  }
  void TearDown() override {
    for (SceneNode* node : made) DestroyNode(node);
    DestroyNode(controller);
    SceneManager::Instance().playing = false;
  }
  template <class T>
  T* Make() {
    T* node = static_cast<T*>(T::Descriptor()->Create());
    made.push_back(node);
    return node;
  }
  StaticCamera* MakeCamera(float time) {
    StaticCamera* camera = Make<StaticCamera>();
    camera->time = time;
    return camera;
  }
  void Play(float seconds, float dt = 0.1f) {
    // The bound stops half a step early so that rounding in the summed t cannot add a step: one
    // second at 0.1 gives ten updates, not eleven.
    for (float t = 0; t < seconds - dt / 2; t += dt) {
      controller->Update(dt, 0);
      for (SceneNode* node : made) node->Update(dt, 0);
    }
  }
  RecordingController* controller = nullptr;
  std::vector<SceneNode*> made;
};

TEST_F(SaverControllerTest, EveryPassPlaysEachCameraOnceInAShuffledOrder) {
  std::vector<SceneNode*> cameras;
  for (int i = 0; i < 5; ++i) cameras.push_back(MakeCamera(1.0f));
  controller->BeginPlay();
  Play(5.0f * 12);
  ASSERT_GE(controller->started.size(), 5u * 10);
  // Integer division drops a pass that was cut off when play stopped.
  const size_t passes = controller->started.size() / 5;
  bool shuffled = false;
  for (size_t pass = 0; pass < passes; ++pass) {
    std::vector<SceneNode*> order(controller->started.begin() + pass * 5,
                                  controller->started.begin() + pass * 5 + 5);
    // A single pass may happen to match the creation order, so one differing pass is enough.
    shuffled = shuffled || order != cameras;
    std::vector<SceneNode*> sorted = order, expected = cameras;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected) << "pass " << pass;
    if (pass > 0) {
      // Two passes in a row must not open with the same camera.
      EXPECT_NE(order[0], controller->started[(pass - 1) * 5]) << "pass " << pass;
    }
  }
  EXPECT_TRUE(shuffled);
}

TEST_F(SaverControllerTest, PublishesTheRunningCameraAndKeepsItsTime) {
  StaticCamera* camera = MakeCamera(3.0f);
  camera->SetPosition(4, 5, 6);
  controller->BeginPlay();
  Play(0.1f);
  EXPECT_EQ(ViewCamera::xc, 4);
  EXPECT_EQ(ViewCamera::yc, 5);
  EXPECT_EQ(ViewCamera::zc, 6);
  // A lone static camera restarts every "time" seconds and never fades.
  Play(7.0f);
  // Starts fall at about 0, 3 and 6 seconds of the 7.1 played.
  EXPECT_EQ(controller->started.size(), 3u);
  EXPECT_EQ(controller->fade, 0);
}

TEST_F(SaverControllerTest, AnAnimatedSceneOfHundredFramesLastsTenSeconds) {
  AnimScene* scene = Make<AnimScene>();
  // The two checks at 9.9 and 10.2 seconds bracket the end, which puts the scene at ten frames a
  // second.
  scene->Num_Frames = 100;
  controller->BeginPlay();
  Play(9.9f);
  EXPECT_EQ(controller->started.size(), 1u);
  Play(0.3f);
  EXPECT_EQ(controller->started.size(), 2u);
}

// A new track holds one record: it cannot be travelled and would never end.
TEST_F(SaverControllerTest, TracksThatCannotBeTravelledAreLeftOut) {
  Make<CameraTrack>();
  controller->BeginPlay();
  Play(1.0f);
  EXPECT_TRUE(controller->playlist.empty());
  EXPECT_EQ(controller->currentItem, -1);
  StaticCamera* camera = MakeCamera(1.0f);
  // A second BeginPlay builds the playlist anew and so finds the camera made since the first.
  controller->BeginPlay();
  Play(0.1f);
  ASSERT_EQ(controller->playlist.size(), 1u);
  EXPECT_EQ(controller->playlist[0].camera, camera);
}

// The step on which the track wraps past its last key ends the item: that
// step's view is not published, and the lone track starts again.
TEST_F(SaverControllerTest, ALoneTrackRestartsWithoutPublishingItsEndStep) {
  CameraTrack* track = Make<CameraTrack>();
  ASSERT_TRUE(track->path.InsertPoint(10, 0, 0, 0, 0, 0));
  controller->BeginPlay();
  float lastX = 0;
  for (int frame = 0; frame < 2000 && controller->started.size() < 2; ++frame) {
    // Taken before each step, so after the loop it holds the view from just before the track
    // ended.
    lastX = ViewCamera::xc;
    Play(0.1f);
  }
  ASSERT_EQ(controller->started.size(), 2u);
  EXPECT_EQ(ViewCamera::xc, lastX);
  EXPECT_FALSE(controller->firstItem) << "later starts of a track cross-fade";
  Play(0.1f);
  EXPECT_NE(ViewCamera::xc, lastX);
}

TEST_F(SaverControllerTest, StartAndEndTriggersActivateTheirNodes) {
  StaticCamera* camera = MakeCamera(1.0f);
  StaticCamera* started = MakeCamera(100.0f);
  StaticCamera* ended = MakeCamera(100.0f);
  // Only the first camera plays: the others are out of the group.
  NamedGroups::Instance().Remove(started, "StaticCamera");
  // Both stay valid nodes and can still be triggered by name, but the playlist no longer picks
  // them up.
  NamedGroups::Instance().Remove(ended, "StaticCamera");
  strcpy(started->Name, "OnStart");
  strcpy(ended->Name, "OnEnd");
  std::vector<SceneNode*>& objects = SceneManager::Instance().Objects();
  objects.push_back(started);
  objects.push_back(ended);
  // The lower-case spelling shows that a trigger finds its node whatever the case.
  strcpy(camera->Str_Triger, "onstart");
  strcpy(camera->End_Triger, "OnEnd");
  controller->BeginPlay();
  Play(0.5f);
  EXPECT_TRUE(started->active);
  EXPECT_FALSE(ended->active);
  // By now 1.5 seconds have passed, beyond the camera's one second, so its end trigger has fired.
  Play(1.0f);
  EXPECT_TRUE(ended->active);
  // The list must be emptied before TearDown destroys the nodes, or it would keep dangling
  // pointers for later tests.
  objects.clear();
}

}  // namespace
