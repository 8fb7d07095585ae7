// SDL's message boxes on an X server, asked to end by a termination signal:
// an open box closes, its process with it, and answers as Cancel would; once
// asked, no box opens at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/system/System.h"
#include "tests/support/WindowPixels.h"

namespace {

// Every child process of this one has ended and been collected.
bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

// Whether the box shows (or no longer shows) within 90 s.
bool WaitForBox(bool shown) {
  for (int look = 0; look < 1800; ++look) {
    if ((test::FindTopLevelWindow("Warning!") != 0) == shown) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Asks this process to end once the box shows (or when it never does), from
// a process of its own: no thread of this one may be busy while SDL starts
// the box's process.
pid_t StartRequester() {
  pid_t requester = fork();
  if (requester == 0) {
    bool shown = WaitForBox(true);
    kill(getppid(), SIGTERM);
    _exit(shown ? 0 : 1);
  }
  return requester;
}

TEST(MessageBoxTermination, AnOpenBoxClosesAndNoneOpensOnceTheProgramIsAskedToEnd) {
  WatchTerminationSignals();
  pid_t requester = StartRequester();
  ASSERT_GT(requester, 0);
  EXPECT_EQ(MessageBoxA(nullptr, "Save the scene?", "Warning!", MB_OKCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
  int status = -1;
  waitpid(requester, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the box did not show";
  EXPECT_TRUE(WaitForBox(false));
  EXPECT_TRUE(NoChildLeft());

  struct Case {
    unsigned int type;
    int answer;
  } cases[] = {{MB_OKCANCEL, IDCANCEL}, {MB_YESNO, IDNO}, {MB_OK, IDOK}};
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Save the scene?", "Warning!", c.type), c.answer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning!: Save the scene?\n");
    EXPECT_EQ(test::FindTopLevelWindow("Warning!"), 0u);
  }
}

}  // namespace
