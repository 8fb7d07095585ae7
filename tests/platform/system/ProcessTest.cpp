/*
 * Checks how RunProcess reports an exit status, a time-out, a death by signal and a program that
 * cannot start, and that ProgramFolder names the folder of the running test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/System.h"

namespace {

// Within a time limit the answers are those without one; past it, the process ends.
TEST(Process, TimeLimitEndsTheProcess) {
  struct Case {
    std::vector<const char*> argv;
    uint64_t timeLimitMs;
    int status;
  } cases[] = {
      {{"/bin/sh", "-c", "exit 0"}, 60000, 0},
      {{"sh", "-c", "exit 3"}, 60000, 3},
      {{"/bin/sh", "-c", "exec sleep 30"}, 200, kProcessTimedOut},
      {{"/bin/sh", "-c", "kill -9 $$"}, 60000, -1},
      {{"/no/such/program"}, 60000, -1},
  };
  for (Case& c : cases) {
    // The argument list must end in a null pointer, as for exec.
    c.argv.push_back(nullptr);
    // The null counts in the size, so a shell case is labelled by its command and the lone program
    // by its path.
    EXPECT_EQ(RunProcess(c.argv.data(), c.timeLimitMs), c.status) << c.argv[c.argv.size() > 2 ? 2 : 0];
  }
}

TEST(Process, ProgramFolderHoldsThisProgram) {
  std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  std::string self;
  EXPECT_TRUE(ReadWholeFile(folder + "/test_platform_system", &self));
}

}  // namespace
