#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/system/System.h"

namespace {

// Whether a new process, its environment changed as given, gets the claim.
bool ClaimsInAnotherProcess(const char* name, const char* variable, const char* value) {
  pid_t child = fork();
  if (child == 0) {
    if (variable) setenv(variable, value, 1);
    _exit(ClaimInstance(name) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(InstanceClaim, OneProcessHoldsANameForEachDisplayAndSettingsFolder) {
  setenv("DISPLAY", ":5", 1);
  EXPECT_FALSE(InstanceClaimed("saver"));
  ASSERT_TRUE(ClaimInstance("saver")) << "looking claimed it";
  EXPECT_TRUE(InstanceClaimed("saver"));
  struct Case {
    const char* what;
    const char* name;
    const char* variable;
    const char* value;
    bool claims;
  } cases[] = {
      {"the same name, display and settings", "saver", nullptr, nullptr, false},
      {"another name", "editor", nullptr, nullptr, true},
      {"another display", "saver", "DISPLAY", ":6", true},
      {"another settings folder", "saver", "XDG_CONFIG_HOME", "/elsewhere", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClaimsInAnotherProcess(c.name, c.variable, c.value), c.claims) << c.what;
  }
}

// Every abstract socket name can be seen and bound by every user: a name held
// by another user's process keeps nobody out and counts as not held.
TEST(InstanceClaim, ANameAnotherUserHoldsDoesNotKeepThisUserOut) {
  ASSERT_EQ(geteuid(), 0u) << "the suite runs as root, so a child can become another user";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t squatter = fork();
  if (squatter == 0) {
    close(ready[0]);
    const char held = setuid(65534) == 0 && ClaimInstance("squatted") ? 1 : 0;
    if (write(ready[1], &held, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  EXPECT_EQ(held, 1) << "the other user could not claim the name";
  EXPECT_FALSE(InstanceClaimed("squatted"));
  EXPECT_TRUE(ClaimsInAnotherProcess("squatted", nullptr, nullptr));
  kill(squatter, SIGKILL);
  waitpid(squatter, nullptr, 0);
}

// The holder either waits to be killed or becomes another program.
pid_t StartHolder(const char* name, bool execs) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    const char held = ClaimInstance(name) ? 1 : 0;
    if (write(ready[1], &held, 1) != 1) _exit(2);
    if (execs) execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
    pause();
    _exit(0);
  }
  close(ready[1]);
  char held = 0;
  bool told = read(ready[0], &held, 1) == 1 && held == 1;
  close(ready[0]);
  return told ? child : -1;
}

// Alive (not a zombie) and running sleep.
bool RunsSleep(pid_t process) {
  if (waitpid(process, nullptr, WNOHANG) != 0) return false;
  char target[256] = {};
  std::string link = "/proc/" + std::to_string(process) + "/exe";
  ssize_t size = readlink(link.c_str(), target, sizeof target - 1);
  return size > 0 && std::string(target).find("sleep") != std::string::npos;
}

// Killed, or starting another program (whose descriptors are its own), the
// holder lets go: nothing is left that a later start would take for it.
TEST(InstanceClaim, TheClaimEndsWithTheProgramThatHoldsIt) {
  pid_t killed = StartHolder("killed", false);
  ASSERT_GT(killed, 0);
  EXPECT_TRUE(InstanceClaimed("killed"));
  kill(killed, SIGKILL);
  waitpid(killed, nullptr, 0);
  EXPECT_FALSE(InstanceClaimed("killed"));

  pid_t replaced = StartHolder("replaced", true);
  ASSERT_GT(replaced, 0);
  for (int look = 0; look < 600 && InstanceClaimed("replaced"); ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_FALSE(InstanceClaimed("replaced"));
  EXPECT_TRUE(RunsSleep(replaced)) << "the holder, now sleep, should still run";
  kill(replaced, SIGKILL);
  waitpid(replaced, nullptr, 0);
}

}  // namespace
