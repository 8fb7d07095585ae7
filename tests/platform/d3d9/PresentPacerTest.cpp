#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d9/PresentPacer.h"

namespace {

using Clock = PresentPacer::Clock;
using std::chrono::milliseconds;

// Presents that return `gap` after the previous one returned; the times
// the pacer lets each of them go.
std::vector<Clock::time_point> Paced(PresentPacer* pacer, int presents, Clock::duration gap) {
  std::vector<Clock::time_point> due;
  Clock::time_point returned{};
  for (int i = 0; i < presents; ++i) {
    due.push_back(pacer->Due(returned));
    returned = due.back() + gap;
  }
  return due;
}

TEST(PresentPacerTest, FastPresentsWaitOutTheRefreshPeriodUnlessImmediate) {
  struct Case {
    UINT interval;
    UINT refreshRate;
    Clock::duration spacing;  // between the times presents may return
  };
  const Case cases[] = {
      {D3DPRESENT_INTERVAL_DEFAULT, 0, std::chrono::nanoseconds(1000000000 / 60)},
      {D3DPRESENT_INTERVAL_DEFAULT, 60, std::chrono::nanoseconds(1000000000 / 60)},
      {D3DPRESENT_INTERVAL_ONE, 75, std::chrono::nanoseconds(1000000000 / 75)},
      {D3DPRESENT_INTERVAL_IMMEDIATE, 60, milliseconds(1)},
  };
  for (const Case& c : cases) {
    PresentPacer pacer;
    pacer.Configure(c.interval, c.refreshRate);
    std::vector<Clock::time_point> due = Paced(&pacer, 30, milliseconds(1));
    for (size_t i = 1; i < due.size(); ++i) {
      EXPECT_EQ(due[i] - due[i - 1], c.spacing) << "interval " << c.interval << ", present " << i;
    }
  }
}

// A slow frame is shown at once, and the next one is paced from it: missed
// refreshes are neither made up in a burst nor dropped.
TEST(PresentPacerTest, ALatePresentDoesNotWaitAndPacesTheNextFromItself) {
  PresentPacer pacer;
  pacer.Configure(D3DPRESENT_INTERVAL_DEFAULT, 50);
  Clock::time_point start{};
  EXPECT_EQ(pacer.Due(start), start);
  EXPECT_EQ(pacer.Due(start + milliseconds(5)), start + milliseconds(20));
  EXPECT_EQ(pacer.Due(start + milliseconds(75)), start + milliseconds(75));
  EXPECT_EQ(pacer.Due(start + milliseconds(80)), start + milliseconds(95));
}

// A reset starts the pacing again: its first present does not wait.
TEST(PresentPacerTest, ConfiguringAgainForgetsThePreviousPresent) {
  PresentPacer pacer;
  pacer.Configure(D3DPRESENT_INTERVAL_DEFAULT, 60);
  Clock::time_point start{};
  pacer.Due(start);
  pacer.Configure(D3DPRESENT_INTERVAL_DEFAULT, 60);
  EXPECT_EQ(pacer.Due(start + milliseconds(1)), start + milliseconds(1));
}

}  // namespace
