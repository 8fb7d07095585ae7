// The 3D clock turns its hand nodes, found by name, to the local time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "nodes/logic/Clock3D.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"

namespace {

const float kPi = 3.14159265f;

class Clock3DTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetLocalClockOverride(nullptr);
    SceneManager::Instance().Objects().clear();
    for (SceneNode* node : made_) DestroyNode(node);
  }

  Clock3D* MakeClock() {
    Clock3D* clock = static_cast<Clock3D*>(Clock3D::Descriptor()->Create());
    made_.push_back(clock);
    snprintf(clock->HA_Object, sizeof clock->HA_Object, "%s", "Hour");
    snprintf(clock->MA_Object, sizeof clock->MA_Object, "%s", "Minute");
    snprintf(clock->SA_Object, sizeof clock->SA_Object, "%s", "Second");
    clock->HA_ZOffset = 1.0f;
    clock->MA_ZOffset = 2.0f;
    clock->SA_ZOffset = 3.0f;
    clock->SetPosition(10.0f, 20.0f, 30.0f);
    SceneManager::Instance().Objects().push_back(clock);
    return clock;
  }

  // A plain node in the scene's object list, found by its Name.
  SceneNode* AddHand(const char* name) {
    SceneNode* hand = NewNode<SceneNode>();
    made_.push_back(hand);
    snprintf(hand->Name, sizeof hand->Name, "%s", name);
    SceneManager::Instance().Objects().push_back(hand);
    return hand;
  }

  static void SetTime(int hour, int minute, int second) {
    const LocalClockMoment moment = {2024, 6, 1, hour, minute, second};
    SetLocalClockOverride(&moment);
  }

  // The hand turned back about X by the angle: its +Y axis and its place
  // the offset along it from the clock.
  static void ExpectTurned(const SceneNode* hand, float angle, float offset, const char* what) {
    EXPECT_NEAR(std::cos(angle), hand->rotation._22, 1e-5f) << what;
    EXPECT_NEAR(-std::sin(angle), hand->rotation._23, 1e-5f) << what;
    EXPECT_NEAR(10.0f, hand->x, 1e-4f) << what;
    EXPECT_NEAR(20.0f + offset * std::cos(angle), hand->y, 1e-4f) << what;
    EXPECT_NEAR(30.0f - offset * std::sin(angle), hand->z, 1e-4f) << what;
    EXPECT_EQ(2, hand->transformDirty) << what;
  }

  std::vector<SceneNode*> made_;
};

}  // namespace

TEST_F(Clock3DTest, TurnsItsHandsToTheLocalTime) {
  Clock3D* clock = MakeClock();
  SceneNode* hour = AddHand("hour");  // names compare without regard to case
  SceneNode* minute = AddHand("Minute");
  SceneNode* second = AddHand("Second");
  clock->ApplyProperties();
  struct Case {
    int h, m, s;
    float hourAngle, minuteAngle, secondAngle;
  } cases[] = {
      {15, 30, 0, 3.5f * kPi / 6, kPi, 0},
      {0, 0, 0, 0, 0, 0},
      {12, 0, 0, 2 * kPi, 0, 0},
      {9, 45, 30, 9.75f * kPi / 6, 45.5f * kPi / 30, kPi},
  };
  for (const Case& c : cases) {
    SetTime(c.h, c.m, c.s);
    clock->Update(0.0f, SceneManager::UpdateCode);
    ExpectTurned(hour, c.hourAngle, 1.0f, "hour");
    ExpectTurned(minute, c.minuteAngle, 2.0f, "minute");
    ExpectTurned(second, c.secondAngle, 3.0f, "second");
  }
}

// T x Rx(-angle) x R: on a clock turned a quarter about Y, three o'clock
// points along +X.
TEST_F(Clock3DTest, TheClocksRotationTurnsTheHandsAfterTheirAngle) {
  Clock3D* clock = MakeClock();
  D3DXMatrixRotationY(&clock->rotation, -kPi / 2);
  SceneNode* hour = AddHand("Hour");
  clock->ApplyProperties();
  SetTime(3, 0, 0);
  clock->Update(0.0f, SceneManager::UpdateCode);
  EXPECT_NEAR(11.0f, hour->x, 1e-4f);
  EXPECT_NEAR(20.0f, hour->y, 1e-4f);
  EXPECT_NEAR(30.0f, hour->z, 1e-4f);
  EXPECT_NEAR(1.0f, hour->rotation._21, 1e-5f) << "the hand's +Y axis along +X";
}

// A hand that matches no node stays unmoved; one added later is found on the
// next update; an empty name finds nothing, not an unnamed node.
TEST_F(Clock3DTest, HandsAreLookedUpUntilFound) {
  Clock3D* clock = MakeClock();
  clock->MA_Object[0] = '\0';
  SceneNode* unnamed = AddHand("");
  SetTime(15, 30, 0);
  clock->ApplyProperties();
  clock->Update(0.0f, SceneManager::UpdateCode);
  EXPECT_EQ(nullptr, clock->secondHand);
  SceneNode* second = AddHand("Second");
  SetTime(15, 30, 15);
  clock->Update(0.0f, SceneManager::UpdateCode);
  ExpectTurned(second, kPi / 2, 3.0f, "second");
  EXPECT_EQ(nullptr, clock->minuteHand);
  EXPECT_FLOAT_EQ(0.0f, unnamed->y);
}
