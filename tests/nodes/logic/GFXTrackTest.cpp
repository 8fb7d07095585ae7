/*
 * Drives a track extension by hand through play: it finds its track by name, moves its parent node
 * along the path at each update and activates trigger nodes on the way. The fixture puts the
 * parent, the receivers and the track into the shared scene's object list and marks the scene as
 * playing; a test then calls BeginPlay, a number of updates and, where it matters, EndPlay. The
 * parent's place and the receivers' counters show the result. Because the scene is a singleton,
 * its list and its playing flag are reset after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "nodes/logic/GFXTrack.h"
#include "nodes/logic/Track.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"

namespace {

// A node that counts its activations.
class Receiver : public SceneNode {
 public:
  explicit Receiver(const char* name) { SetName(name); }
  // Each call that switches on counts, even on a node that is active already, so a trigger fired
  // twice shows as 2.
  void SetActive(bool on) override {
    if (on) ++activations;
    SceneNode::SetActive(on);
  }
  int activations = 0;
};

// A Track named "Path" of three straight 30-unit segments along +X, a parent
// node at (0, 5, 0) with the extension following it, and trigger nodes.
class GFXTrackFollowing : public testing::Test {
 protected:
  void SetUp() override {
    g_ModelManager.quiet = true;
    track = static_cast<Track*>(Track::Descriptor()->Create());
    track->SetName("Path");
    SplinePath& path = track->path;
    // Ten records are four keys, at records 0, 3, 6 and 9 (x 0, 30, 60 and 90), with two handles
    // between neighbours. Even spacing keeps the segments straight and the speed along them
    // constant.
    path.recordCount = 10;
    for (int i = 0; i < 10; ++i) {
      path.points[i] = SplinePoint();
      path.points[i].x = 10.0f * i;
    }
    path.Rebuild();
    parent.SetPosition(0, 5, 0);
    extension = static_cast<GFXTrack*>(GFXTrack::Descriptor()->Create());
    extension->AttachTo(&parent);
    std::strcpy(extension->TrackName, "Path");
    std::strcpy(extension->TrigerName, "AtEnd");
    // The track stands last: the test that deletes it takes it out of the list with pop_back.
    SceneManager::Instance().Objects() = {&parent, &atEnd, &atSecond, track};
    SceneManager::Instance().playing = true;
  }
  void TearDown() override {
    DestroyGfx(extension);
    // Null when the test has destroyed the track itself.
    if (track) DestroyNode(track);
    SceneManager::Instance().Objects().clear();
    SceneManager::Instance().playing = false;
  }
  // The index counts keys, not records: index 2 is the key at x 60.
  void AddAction(int index, const char* name) {
    TrackAction action;
    action.index = index;
    std::strcpy(action.triger, name);
    extension->actions.push_back(action);
  }
  // Updates in 0.1 s steps (2 units each at the default speed).
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) extension->Update(0.1f, SceneManager::UpdateCode);
  }

  Track* track = nullptr;
  SceneNode parent;
  Receiver atEnd{"AtEnd"};
  Receiver atSecond{"AtSecond"};
  GFXTrack* extension = nullptr;
};

TEST_F(GFXTrackFollowing, ActiveParentFollowsThePath) {
  parent.SetActive(true);
  extension->BeginPlay();
  ASSERT_TRUE(extension->running);
  Run(5);
  // Five steps of 2 units reach x 10, and the height goes from the parent's 5 to the path's 0.
  EXPECT_NEAR(parent.x, 10.0f, 1e-2f);
  EXPECT_NEAR(parent.y, 0.0f, 1e-4f);
}

TEST_F(GFXTrackFollowing, InactiveParentWaitsAtTheStartUntilActivated) {
  extension->BeginPlay();
  Run(5);
  // The parent is placed on the path's start but gains no distance while inactive, so the five
  // steps after its activation reach x 10 and not 20.
  EXPECT_NEAR(parent.x, 0.0f, 1e-4f);
  parent.SetActive(true);
  Run(5);
  EXPECT_NEAR(parent.x, 10.0f, 1e-2f);
}

TEST_F(GFXTrackFollowing, RotateTurnsTheParentAboutTheVerticalAxis) {
  parent.SetActive(true);
  extension->BeginPlay();
  Run(1);
  const D3DXMATRIX straight = parent.rotation;
  extension->Rotate = 90;
  Run(1);
  // The parent's X axis before and after the turn: a zero dot product means a right angle, and an
  // unchanged y means the turn was about the vertical.
  D3DXVECTOR3 axis(1, 0, 0), before, after;
  D3DXVec3TransformNormal(&before, &axis, &straight);
  D3DXVec3TransformNormal(&after, &axis, &parent.rotation);
  EXPECT_NEAR(D3DXVec3Dot(&before, &after), 0, 1e-3f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);
}

TEST_F(GFXTrackFollowing, KeysAndTheWrapFireTheirTriggers) {
  AddAction(2, "AtSecond");
  // No key has the index -1 or 100, so these two must never fire; if they did, the receiver's
  // count would pass 1.
  AddAction(-1, "AtSecond");
  AddAction(100, "AtSecond");
  parent.SetActive(true);
  extension->BeginPlay();
  // 90 units at 2 per step: past key 2 at step 30, the wrap at step 45.
  Run(44);
  EXPECT_EQ(atSecond.activations, 1);
  EXPECT_EQ(atEnd.activations, 0);
  Run(2);
  EXPECT_EQ(atEnd.activations, 1);
  // 91 steps are 182 units, 2 into the third lap, so key 2 (at 60 and 150) and the wrap (at 90 and
  // 180) have each fired twice.
  Run(45);
  EXPECT_EQ(atSecond.activations, 2);
  EXPECT_EQ(atEnd.activations, 2);
}

TEST_F(GFXTrackFollowing, EndingPlayGivesBackPositionAndRotation) {
  D3DXMatrixRotationY(&parent.rotation, 0.3f);
  const D3DXMATRIX before = parent.rotation;
  parent.SetActive(true);
  extension->BeginPlay();
  Run(10);
  extension->EndPlay();
  EXPECT_FALSE(extension->running);
  EXPECT_FLOAT_EQ(parent.x, 0);
  EXPECT_FLOAT_EQ(parent.y, 5);
  EXPECT_EQ(std::memcmp(&parent.rotation, &before, sizeof before), 0);
}

TEST_F(GFXTrackFollowing, NoUsableTrackLeavesTheParentAlone) {
  struct Case {
    const char* what;
    const char* name;
    // The first case fails on the name alone, which is compared with regard to case; the second
    // finds the track, but one record makes no segment to travel.
    int records;
  } cases[] = {{"unknown name", "path", 10}, {"a single record", "Path", 1}};
  for (const Case& c : cases) {
    std::strcpy(extension->TrackName, c.name);
    track->path.recordCount = c.records;
    track->path.Rebuild();
    parent.SetActive(true);
    extension->BeginPlay();
    EXPECT_FALSE(extension->running) << c.what;
    Run(5);
    EXPECT_FLOAT_EQ(parent.x, 0) << c.what;
    EXPECT_FLOAT_EQ(parent.y, 5) << c.what;
  }
}

TEST_F(GFXTrackFollowing, ADeletedTrackIsNeverReached) {
  parent.SetActive(true);
  extension->BeginPlay();
  Run(5);
  // The track leaves the list before it is destroyed, and the pointer is cleared so that TearDown
  // does not destroy it again.
  SceneManager::Instance().Objects().pop_back();
  DestroyNode(track);
  track = nullptr;
  Run(5);
  // Still at x 10: with the track gone, the five further steps move nothing.
  EXPECT_NEAR(parent.x, 10.0f, 1e-2f);
  // Drawing a selected extension is another way to the track; here the call just has to return.
  extension->selected = true;
  extension->Render(0, 1);
}

}  // namespace
