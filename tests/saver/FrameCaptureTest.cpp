/*
 * Runs a table of configuration strings through FrameCapture and checks that Configure's result
 * and Active agree on each.
 */
#include <gtest/gtest.h>

#include "saver/FrameCapture.h"

namespace {

TEST(FrameCaptureTest, OnlyAWellFormedValueTurnsCapturingOn) {
  struct Case {
    const char* value;
    bool active;
  } cases[] = {
      {nullptr, false},         {"", false},
      {"/tmp/frames", false},   {":100", false},
      {"/tmp/frames:", false},  {"/tmp/f:10,x", false},
      {"/tmp/f:10,,20", false}, {"/tmp/f:0", true},
      {"/tmp/f:4000,0", true},  {"/a:b/f:15", true},
  };
  for (const Case& c : cases) {
    // A new object for each case, so an accepted value cannot leave the next one active.
    FrameCapture capture;
    EXPECT_EQ(capture.Configure(c.value), c.active) << (c.value ? c.value : "(null)");
    EXPECT_EQ(capture.Active(), c.active) << (c.value ? c.value : "(null)");
  }
}

}  // namespace
