// Messages: the wait, fade-in, hold and fade-out of its pictures in play,
// and which entry a frame shows, read back on the offscreen device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "nodes/logic/Messages.h"
#include "tests/support/ScreenNodeDevice.h"
#include "tests/support/TestSupport.h"

namespace {

class MessagesTest : public test::ScreenNodeDevice {
 protected:
  Messages* MakeMessages(int entries) {
    Messages* messages = Make<Messages>();
    test::WriteFile("White.bmp", SolidBmp(8, 8, 255, 255, 255));
    for (int i = 0; i < entries; ++i) {
      MessageEntry entry;
      snprintf(entry.picture.fileName, sizeof entry.picture.fileName, "%s", "White.bmp");
      snprintf(entry.picture.folder, sizeof entry.picture.folder, "%s", "./");
      entry.texture = LoadFileTexture(entry.picture);
      entry.x = entry.y = 0.0f;
      entry.w = 1024.0f;
      entry.h = 768.0f;
      messages->entries.push_back(entry);
    }
    return messages;
  }

  // The frame's centre with the node drawn over black.
  int Shown(Messages* messages) {
    BeginFrame(0xFF000000);
    messages->Render(0.0f, Messages::RenderLevel);
    return Red(At(EndFrame(), 32, 32));
  }

  // Steps the node in play from the start of play up to the time.
  static void RunTo(Messages* messages, float& now, float time) {
    const float step = 0.01f;
    while (now + step / 2 < time) {
      messages->Update(step, 0);
      now += step;
    }
  }
};

}  // namespace

// Delay 3 s, fades of 1.5 s, a hold of 3 s: in at 3, full at 4.5, out from
// 7.5, gone at 9, the next in at 12. Nothing moves out of play.
TEST_F(MessagesTest, TheTimelineOfAPicture) {
  Messages* messages = MakeMessages(1);
  SetPlaying(true);
  messages->BeginPlay();
  struct Case {
    float time;
    int phase;
    float alpha;
  } cases[] = {
      {2.9f, Messages::Waiting, 0.0f},  {3.75f, Messages::FadingIn, 0.5f},  {4.6f, Messages::Holding, 1.0f},
      {7.4f, Messages::Holding, 1.0f},  {8.25f, Messages::FadingOut, 0.5f}, {9.1f, Messages::Waiting, 0.0f},
      {11.9f, Messages::Waiting, 0.0f}, {12.75f, Messages::FadingIn, 0.5f},
  };
  float now = 0.0f;
  for (const Case& c : cases) {
    RunTo(messages, now, c.time);
    EXPECT_EQ(c.phase, messages->phase) << c.time;
    EXPECT_NEAR(c.alpha, messages->alpha, 0.05f) << c.time;
  }
  SetPlaying(false);
  const float kept = messages->alpha;
  messages->Update(1.0f, 0);
  EXPECT_FLOAT_EQ(kept, messages->alpha);
}

// A fade time of 0 or less fades at once: the alpha is only ever 0 or 1.
TEST_F(MessagesTest, AFadeTimeOfZeroOrLessFadesAtOnce) {
  for (float fade : {0.0f, -1.0f}) {
    Messages* messages = MakeMessages(2);
    messages->FideTime = fade;
    SetPlaying(true);
    messages->BeginPlay();
    bool held = false, waitedAgain = false;
    for (int step = 0; step < 1000; ++step) {
      messages->Update(step % 3 == 0 ? 0.0f : 0.02f, 0);
      ASSERT_TRUE(messages->alpha == 0.0f || messages->alpha == 1.0f) << fade << " " << messages->alpha;
      held = held || messages->phase == Messages::Holding;
      waitedAgain = waitedAgain || (held && messages->phase == Messages::Waiting);
    }
    EXPECT_TRUE(held && waitedAgain) << fade;
  }
}

// One entry always shows; none, or a current entry outside the list, shows
// nothing; in the editor the selected node shows its selected entry.
TEST_F(MessagesTest, OnlyAnEntryOfTheListIsDrawn) {
  Messages* one = MakeMessages(1);
  SetPlaying(true);
  one->BeginPlay();
  EXPECT_EQ(0, one->current);
  one->alpha = 1.0f;
  EXPECT_EQ(255, Shown(one));
  one->current = 3;
  EXPECT_EQ(0, Shown(one));
  Messages* none = MakeMessages(0);
  none->BeginPlay();
  none->alpha = 1.0f;
  EXPECT_EQ(0, Shown(none));
  SetPlaying(false);
  one->selected = true;
  one->selectedEntry = 0;
  EXPECT_EQ(255, Shown(one));
  one->selected = false;
  EXPECT_EQ(0, Shown(one));
}
