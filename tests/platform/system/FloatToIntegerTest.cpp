/*
 * Checks that TruncateToInteger drops the fraction, turns NaN into 0 and clamps what lies outside
 * the target type, first for the default int and then for types named by the caller.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/system/FloatToInteger.h"

TEST(FloatToInteger, CutsTowardZeroAndGivesTheNearestEndBeyondTheRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int expected;
  };
  // The values near the ends tell cutting from clamping: 2147483646.9 still fits and gives
  // 2147483646, while 1e20 does not fit and gives INT_MAX.
  const Case cases[] = {
      {0.0, 0},
      {2.9, 2},
      {-2.9, -2},
      {nan, 0},
      {-nan, 0},
      {inf, INT_MAX},
      {-inf, INT_MIN},
      {1e20, INT_MAX},
      {-1e20, INT_MIN},
      {FLT_MAX, INT_MAX},
      {2147483647.5, INT_MAX},
      {2147483646.9, 2147483646},
      {-2147483648.9, INT_MIN},
      {-2147483647.9, -2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncateToInteger(c.value), c.expected) << c.value;
}

TEST(FloatToInteger, TakesTheRangeOfTheTypeAskedFor) {
  const float nan = std::nanf("");
  EXPECT_EQ(TruncateToInteger<unsigned long>(-5.0f), 0ul);
  EXPECT_EQ(TruncateToInteger<unsigned long>(255.9f), 255ul);
  EXPECT_EQ(TruncateToInteger<unsigned long>(1e30f), std::numeric_limits<unsigned long>::max());
  EXPECT_EQ(TruncateToInteger<uint8_t>(300.0f), 255);
  EXPECT_EQ(TruncateToInteger<int64_t>(1e19), INT64_MAX);
  EXPECT_EQ(TruncateToInteger<int64_t>(-1e19), INT64_MIN);
  // The literal is 2^53 + 1, which no double can hold; it is already 9007199254740992 before the
  // call, so the conversion loses nothing.
  EXPECT_EQ(TruncateToInteger<int64_t>(9007199254740993.0), 9007199254740992);
  EXPECT_EQ(TruncateToInteger<int64_t>(nan), 0);
}
