// The built programs started where no display answers: each mode says so in
// one line on standard error and fails, rather than running unseen or ending
// as if it had done its work. Rendering off screen on SDL's offscreen driver,
// asked for by name, needs no display and still runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/System.h"
#include "tests/e2e/SaverProcess.h"
#include "tests/support/TestSupport.h"

namespace {

// A display number that no X server of this machine serves.
std::string UnservedDisplay() {
  int number = 4000;
  while (access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0) ++number;
  return ":" + std::to_string(number);
}

struct Outcome {
  int status;
  std::vector<std::string> errorLines;
};

// Runs the command with DISPLAY and SDL_VIDEODRIVER as given (null: unset).
Outcome RunWith(const char* display, const char* driver, const std::vector<std::string>& command) {
  const std::string errors = CurrentFolder() + "/errors.txt";
  std::vector<std::string> words{"env", "-u", "DISPLAY", "-u", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"};
  if (display) words.push_back(std::string("DISPLAY=") + display);
  if (driver) words.push_back(std::string("SDL_VIDEODRIVER=") + driver);
  for (const char* word : {"/bin/sh", "-c", "exec \"$@\" 2>\"$0\""}) words.push_back(word);
  words.push_back(errors);
  words.insert(words.end(), command.begin(), command.end());
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  // A refusal comes at once; a program that runs is stopped after 20 s.
  Outcome outcome{RunProcess(argv.data(), 20000), {}};
  std::istringstream lines(test::ReadFile(errors));
  for (std::string line; std::getline(lines, line);) outcome.errorLines.push_back(line);
  return outcome;
}

TEST(DisplayEndToEndTest, WithoutADisplayEveryModeSaysSoAndFails) {
  const std::string unserved = UnservedDisplay();
  struct Case {
    const char* what;
    const char* display;
    const char* driver;
    std::vector<std::string> command;
  } cases[] = {
      {"run, no DISPLAY", nullptr, nullptr, {TESSARY_EXECUTABLE, "/s"}},
      {"test window, no DISPLAY", nullptr, nullptr, {TESSARY_EXECUTABLE, "/t"}},
      {"configuration, no DISPLAY", nullptr, nullptr, {TESSARY_EXECUTABLE, "/c"}},
      {"preview, no DISPLAY", nullptr, nullptr, {TESSARY_EXECUTABLE, "/p", "12345"}},
      {"password, no DISPLAY", nullptr, nullptr, {TESSARY_EXECUTABLE, "/a"}},
      {"editor, no DISPLAY", nullptr, nullptr, {TESSARY_EDITOR}},
      {"test window, a DISPLAY no server serves", unserved.c_str(), nullptr, {TESSARY_EXECUTABLE, "/t"}},
      {"configuration, a DISPLAY no server serves", unserved.c_str(), nullptr, {TESSARY_EXECUTABLE, "/c"}},
      {"editor, a DISPLAY no server serves", unserved.c_str(), nullptr, {TESSARY_EDITOR}},
      {"run on SDL's x11 driver, no DISPLAY", nullptr, "x11", {TESSARY_EXECUTABLE, "/s"}},
      // Dialogs need the X server, whatever SDL draws on.
      {"configuration with SDL off screen, no DISPLAY", nullptr, "offscreen", {TESSARY_EXECUTABLE, "/c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome outcome = RunWith(c.display, c.driver, c.command);
    EXPECT_EQ(outcome.status, 1);
    ASSERT_EQ(outcome.errorLines.size(), 1u);
    const std::string program = c.command[0] == TESSARY_EDITOR ? "tessary-editor" : "tessary";
    EXPECT_EQ(outcome.errorLines[0].rfind(program + ": no display to show on: ", 0), 0u)
        << outcome.errorLines[0];
  }
}

// Once the program has its termination handler, SIGTERM ends it as a user
// would: with status 0 when it ran, 1 when it refused to.
bool CatchesTermination(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
  }
  return false;
}

TEST(DisplayEndToEndTest, TheShowRendersOffScreenWithoutADisplay) {
  const std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  for (const char* mode : {"/t", "/s"}) {
    SCOPED_TRACE(mode);
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    test::SaverProcess saver;
    bool started = saver.Start(TESSARY_EXECUTABLE, {mode});
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(started);
    ASSERT_TRUE(
        test::WaitFor([&] { return CatchesTermination(saver.Pid()) || !saver.Running(); }, test::kExitLimit));
    saver.Signal(SIGTERM);
    EXPECT_EQ(saver.WaitForExit(test::kExitLimit), 0);
  }
}

}  // namespace
