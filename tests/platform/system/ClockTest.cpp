/*
 * Checks the millisecond clock, the double-click time and the local clock's texts, first as the
 * system gives them and then with a replacement put in. The replacements are global, so each test
 * takes its own away again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "platform/system/System.h"

TEST(Clock, CountsMillisecondsForward) {
  uint64_t first = timeGetTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  uint64_t second = timeGetTime();
  // A sleep lasts at least as long as asked, so the lower bound is firm; the upper one leaves room
  // for a busy machine.
  EXPECT_GE(second - first, 20u);
  EXPECT_LT(second - first, 5000u);
}

TEST(Clock, InstalledSourceAnswersUntilRemoved) {
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  uint64_t now = 1000;
  SetClockSource([&now] { return now; }, 250);
  EXPECT_EQ(timeGetTime(), 1000u);
  // Past the largest signed 32-bit value, 2147483647, but still within an unsigned one.
  now = 4000000000u;
  EXPECT_EQ(timeGetTime(), 4000000000u);
  EXPECT_EQ(GetDoubleClickTime(), 250u);
  SetClockSource(nullptr, 0);
  EXPECT_LT(timeGetTime(), 4000000000u);
  EXPECT_EQ(GetDoubleClickTime(), 500u);
}

// The local clock's two texts as the C library writes them: the system's
// clock, then a moment set in its place and taken away again.
TEST(Clock, LocalTimeAndDateTexts) {
  // Eight characters and the closing zero.
  char time[9], date[9];
  const time_t before = std::time(nullptr);
  GetLocalClockText(time, date);
  const time_t after = std::time(nullptr);
  char expectedTime[2][9], expectedDate[9];
  for (int i = 0; i < 2; ++i) {
    // The second may change during the call, so the time may match the moment just before it or
    // just after.
    const time_t moment = i == 0 ? before : after;
    tm local = {};
    localtime_r(&moment, &local);
    strftime(expectedTime[i], sizeof expectedTime[i], "%H:%M:%S", &local);
    if (i == 0) strftime(expectedDate, sizeof expectedDate, "%m/%d/%y", &local);
  }
  EXPECT_TRUE(std::string(time) == expectedTime[0] || std::string(time) == expectedTime[1]) << time;
  EXPECT_EQ(8u, strlen(date));
  struct Case {
    LocalClockMoment moment;
    const char* time;
    const char* date;
  } cases[] = {
      {{2024, 12, 20, 15, 30, 0}, "15:30:00", "12/20/24"},
      {{2009, 1, 2, 0, 0, 5}, "00:00:05", "01/02/09"},
      {{2100, 7, 31, 23, 59, 59}, "23:59:59", "07/31/00"},
  };
  for (const Case& c : cases) {
    SetLocalClockOverride(&c.moment);
    // Either argument may be null, and each text is then written alone.
    GetLocalClockText(time, nullptr);
    GetLocalClockText(nullptr, date);
    EXPECT_STREQ(c.time, time);
    EXPECT_STREQ(c.date, date);
  }
  SetLocalClockOverride(nullptr);
  GetLocalClockText(nullptr, date);
  EXPECT_TRUE(std::string(date) == expectedDate || std::time(nullptr) - before > 1) << date;
}
