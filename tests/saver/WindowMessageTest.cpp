/*
 * Feeds single window messages to SaverApp::HandleWindowMessage and looks at what they change: the
 * quit flag, or the frame counters for the timer. No window or message loop is needed, since the
 * handler is called directly with a null window, and each case uses a fresh app so that no earlier
 * message counts.
 */
#include <gtest/gtest.h>

#include "saver/SaverApp.h"

namespace {

// Test mode ends on the space key but not on 'A', and it outlives clicks and loss of focus, which
// end a run. SC_CLOSE | 3 must still count as SC_CLOSE, because Windows uses the low four bits of
// a system command itself.
TEST(WindowMessageTest, InputEndsTheModesAsEachAllows) {
  struct Case {
    SaverMode mode;
    UINT message;
    WPARAM wParam;
    bool ends;
  } cases[] = {
      {ModeTest, WM_KEYDOWN, 'A', false},
      {ModeTest, WM_KEYDOWN, VK_SPACE, true},
      {ModeTest, WM_LBUTTONDOWN, 0, false},
      {ModeTest, WM_ACTIVATEAPP, 0, false},
      {ModeTest, WM_CLOSE, 0, true},
      {ModeTest, WM_SYSCOMMAND, SC_SCREENSAVE, false},
      {ModeRun, WM_KEYDOWN, 'A', true},
      {ModeRun, WM_RBUTTONDOWN, 0, true},
      {ModeRun, WM_MBUTTONDOWN, 0, true},
      {ModeRun, WM_ACTIVATEAPP, 1, false},
      {ModeRun, WM_ACTIVATEAPP, 0, true},
      {ModeRun, WM_SYSCOMMAND, SC_SCREENSAVE, true},
      {ModeRun, WM_SYSCOMMAND, SC_CLOSE | 3, true},
      {ModeRun, WM_SYSCOMMAND, 0xF020, false},
      {ModeRun, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, true},
      {ModeRun, WM_TIMER, SaverApp::TimerId, false},
      {ModePreview, WM_KEYDOWN, 'Q', true},
      {ModePreview, WM_DESTROY, 0, true},
  };
  for (const Case& c : cases) {
    SaverApp app;
    app.mode = c.mode;
    app.HandleWindowMessage(nullptr, c.message, c.wParam, 0);
    EXPECT_EQ(app.quit, c.ends) << c.mode << " " << c.message << " " << c.wParam;
  }
}

// 65 moves are tolerated and the next one ends the run or the test. Preview ignores even 500 moves
// with the setting on.
TEST(WindowMessageTest, TheSixtySixthMouseMoveEndsTheRunOnlyWhenAsked) {
  struct Case {
    SaverMode mode;
    BYTE exitOnMouseMove;
    int moves;
    bool ends;
  } cases[] = {
      {ModeRun, 1, 65, false}, {ModeRun, 1, 66, true},       {ModeRun, 0, 500, false},
      {ModeTest, 1, 66, true}, {ModePreview, 1, 500, false},
  };
  for (const Case& c : cases) {
    SaverApp app;
    app.mode = c.mode;
    app.settings.ExitOnMouseMove = c.exitOnMouseMove;
    for (int i = 0; i < c.moves; ++i) app.HandleWindowMessage(nullptr, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(app.quit, c.ends) << c.mode << " " << c.moves;
  }
}

// The timer moves the frame count into the rate and clears it, so each sample covers the frames
// since the previous tick.
TEST(WindowMessageTest, TimerSamplesTheFrameRate) {
  SaverApp app;
  app.mode = ModeRun;
  app.frameCounter = 42;
  app.HandleWindowMessage(nullptr, WM_TIMER, SaverApp::TimerId, 0);
  EXPECT_EQ(app.frameRate, 42);
  EXPECT_EQ(app.frameCounter, 0);
}

}  // namespace
