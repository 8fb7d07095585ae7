// The animated scene's timeline: keys added and deleted at its value, the
// thumb moving the scene, and marks dragged past or onto one another, after
// which the keys are in time order a frame apart and the path stays whole.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/Slider.h"
#include "nodes/logic/AnimScene.h"
#include "scene/NodeTypeDesc.h"
#include "tests/nodes/logic/PanelFixture.h"

namespace {

// The event codes handed to Report: 8 and 9 both come from IDAS_TimeLine, and the code alone tells
// a thumb move from a mark drag.
const int kClick = 2, kThumbMoved = 8, kMarkMoved = 9;

// The FOV is derived from the time, so a blended FOV can be worked out by hand: halfway between
// frames 30 and 60 it is (70 + 100) / 2 = 85.
AnimSceneKey KeyAt(float time, float x) {
  AnimSceneKey key;
  key.time = time;
  key.pos_x = x;
  key.fov = 40 + time;
  key.rot_w = 1;
  return key;
}

// Keys at frames 0, 30 and 60, at x 0, 30 and 60, with FOVs 40, 70 and 100.
class AnimScenePanel : public test::PanelFixture {
 protected:
  // The keys are in place and the path built before OpenPanel, which puts one mark on the timeline
  // for each key.
  void SetUp() override {
    PanelFixture::SetUp();
    scene = static_cast<AnimScene*>(AnimScene::Descriptor()->Create());
    scene->keys = {KeyAt(0, 0), KeyAt(30, 30), KeyAt(60, 60)};
    scene->BuildPathFromKeys();
    scene->selected = true;
    LoadLayout(AnimScene::Descriptor());
    scene->OpenPanel(1);
    timeline = static_cast<Slider*>(g_GuiRoot.FindWidget("IDAS_TimeLine"));
  }
  void TearDown() override {
    DestroyNode(scene);
    PanelFixture::TearDown();
  }
  // Report comes first, so that OnPanelEvent finds the widget's event waiting.
  void Poll(const char* widget, int code) {
    Report(widget, code);
    scene->OnPanelEvent();
  }
  // The keys as "time@x" (x to the nearest unit).
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    // The time is cut to a whole frame while x is rounded, because an added key takes its x from
    // the blended path, which may come out a hair off the whole number.
    for (const AnimSceneKey& key : scene->keys)
      keys.push_back(std::to_string(static_cast<int>(key.time)) + "@" +
                     std::to_string(std::lround(key.pos_x)));
    return keys;
  }

  AnimScene* scene = nullptr;
  Slider* timeline = nullptr;
};

TEST_F(AnimScenePanel, OpeningShowsBothWindowsWithAMarkPerKey) {
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_AnimScene"));
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_ANIMSCENETRACK"));
  EXPECT_EQ(g_GuiRoot.GetRangeById("IDAS_TimeLine"), 100);
  EXPECT_EQ(timeline->Marks, (std::vector<int>{0, 30, 60}));
  // The timeline sits on the GUI screen at x 0, its bottom on the screen's
  // bottom, with its widgets, outside the node editor it was loaded into.
  BaseWidget* window = g_GuiRoot.FindWidget("IDD_ANIMSCENETRACK");
  EXPECT_EQ(window->GetParent(), &g_GuiRoot);
  // Starting from -1 makes the check fail if GetAbsPos leaves the values unwritten.
  float x = -1, y = -1;
  window->GetAbsPos(x, y);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y + window->GetHeight(), g_GuiRoot.skin.ScreenHeight());
  EXPECT_EQ(timeline, g_GuiRoot.FindWidget("IDAS_TimeLine"));
  EXPECT_TRUE(window->FindById("IDAS_TimeLine"));
  scene->OpenPanel(0);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_AnimScene"));
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_ANIMSCENETRACK"));
}

TEST_F(AnimScenePanel, KeysFollowTheTimeline) {
  struct Step {
    const char* what;
    int value;
    const char* widget;
    int code;
    std::vector<std::string> keys;
    std::vector<int> marks;
    std::string shown;
  };
  // The steps run on one scene, each starting from the keys the step before it left: the key added
  // at 45 is the one deleted next.
  const Step steps[] = {
      {"the thumb moves the scene",
       45,
       "IDAS_TimeLine",
       kThumbMoved,
       {"0@0", "30@30", "60@60"},
       {0, 30, 60},
       "45/100"},
      {"a key where the thumb put the scene",
       45,
       "IDAS_KeyAdd",
       kClick,
       {"0@0", "30@30", "45@45", "60@60"},
       {0, 30, 45, 60},
       "45/100"},
      {"deleted again", 45, "IDAS_KeyDel", kClick, {"0@0", "30@30", "60@60"}, {0, 30, 60}, "45/100"},
      {"no key where there is none",
       50,
       "IDAS_KeyDel",
       kClick,
       {"0@0", "30@30", "60@60"},
       {0, 30, 60},
       "50/100"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // The value is set before the event is sent, since the handler reads the time from the slider.
    g_GuiRoot.SetValueById("IDAS_TimeLine", step.value);
    Poll(step.widget, step.code);
    EXPECT_EQ(Keys(), step.keys);
    EXPECT_EQ(timeline->Marks, step.marks);
    EXPECT_EQ(Text("IDAS_Time"), step.shown);
    // This holds for the buttons too: the last step sets 50 and clicks IDAS_KeyDel with no thumb
    // event, yet the scene stands at 50.
    EXPECT_FLOAT_EQ(scene->currentTime, static_cast<float>(step.value));
  }
  g_GuiRoot.SetValueById("IDAS_TimeLine", 45);
  Poll("IDAS_TimeLine", kThumbMoved);
  EXPECT_EQ(Text("rollout_widget_IDD_AnimScene3"), "85.0000") << "the parameter rollouts follow the time";
  Poll("IDAS_Play", kClick);
  ASSERT_TRUE(scene->preview);
  Poll("IDAS_KeyAdd", kClick);
  EXPECT_EQ(scene->keys.size(), 3u) << "no key editing during the preview";
}

TEST_F(AnimScenePanel, DraggedMarksKeepTheKeysInOrderAFrameApart) {
  struct Step {
    const char* what;
    int dragged;
    int to;
    std::vector<std::string> keys;
    int stillDragged;
  };
  // The x after the @ tells which key went where. In the second step the dragged key (x 0) keeps
  // frame 60 and the key already there is pushed on to 61; in the third the dragged key goes back
  // to the front, so its index falls from 1 to 0.
  const Step steps[] = {
      {"the first key past the second", 0, 45, {"30@30", "45@0", "60@60"}, 1},
      {"onto the third", 1, 60, {"30@30", "60@0", "61@60"}, 1},
      {"back before the first", 1, 10, {"10@0", "30@30", "61@60"}, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    timeline->DraggedMark = step.dragged;
    // Imitates the slider during a drag: the mark already holds its new place, still at its old
    // index, when the event arrives.
    timeline->Marks[step.dragged] = step.to;
    Poll("IDAS_TimeLine", kMarkMoved);
    EXPECT_EQ(Keys(), step.keys);
    std::vector<int> marks;
    for (const AnimSceneKey& key : scene->keys) marks.push_back(static_cast<int>(key.time));
    // The marks are rewritten from the sorted keys, including a key that was pushed aside.
    EXPECT_EQ(timeline->Marks, marks);
    EXPECT_EQ(timeline->DraggedMark, step.stillDragged) << "the dragged mark stays with its key";
    // Half frames from 0 to 70 cover the keys, the gaps between them and the times outside them,
    // such as before 10 and after 61 in the last step.
    for (float t = 0; t <= 70; t += 0.5f) {
      scene->SetTime(t);
      ASSERT_TRUE(std::isfinite(scene->x) && std::isfinite(scene->y) && std::isfinite(scene->z)) << t;
    }
  }
}

}  // namespace
