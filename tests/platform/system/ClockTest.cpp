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
