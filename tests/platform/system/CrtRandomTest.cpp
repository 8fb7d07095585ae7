/*
 * Pins CrtRand to known values for three seeds and its results to 0 through CRT_RAND_MAX; CrtSrand
 * sets the state that later draws advance, so each check seeds first.
 */
#include <gtest/gtest.h>

#include "platform/system/System.h"

// The Windows C runtime's sequences, which the show's random choices follow.
TEST(CrtRandom, FollowsTheWindowsSequence) {
  struct Case {
    unsigned int seed;
    int expected[5];
  };
  const Case cases[] = {
      {1, {41, 18467, 6334, 26500, 19169}},
      {0, {38, 7719, 21238, 2437, 8855}},
      {12345, {7584, 19164, 25795, 22125, 5828}},
  };
  for (const Case& c : cases) {
    CrtSrand(c.seed);
    // The draws are compared in order, so one extra call would shift the rest.
    for (int expected : c.expected) EXPECT_EQ(CrtRand(), expected) << "seed " << c.seed;
  }
}

TEST(CrtRandom, StaysWithinFifteenBits) {
  CrtSrand(0xDEADBEEF);
  for (int i = 0; i < 100000; ++i) {
    int value = CrtRand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, CRT_RAND_MAX);
  }
}
