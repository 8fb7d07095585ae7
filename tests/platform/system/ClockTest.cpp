#include <gtest/gtest.h>

#include <thread>

#include "platform/system/System.h"

TEST(Clock, CountsMillisecondsForward) {
  uint64_t first = timeGetTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  uint64_t second = timeGetTime();
  EXPECT_GE(second - first, 20u);
  EXPECT_LT(second - first, 5000u);
}

TEST(Clock, InstalledSourceAnswersUntilRemoved) {
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  uint64_t now = 1000;
  SetClockSource([&now] { return now; }, 250);
  EXPECT_EQ(timeGetTime(), 1000u);
  now = 4000000000u;
  EXPECT_EQ(timeGetTime(), 4000000000u);
  EXPECT_EQ(GetDoubleClickTime(), 250u);
  SetClockSource(nullptr, 0);
  EXPECT_LT(timeGetTime(), 4000000000u);
  EXPECT_EQ(GetDoubleClickTime(), 500u);
}
