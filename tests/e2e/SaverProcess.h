// The built saver as a child process of an end-to-end test: started with its
// arguments, watched from outside (its windows on the X server, its exit
// status, the temporary folder) and killed when the test ends early.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/WindowPixels.h"

namespace test {

class SaverProcess {
 public:
  SaverProcess() = default;
  ~SaverProcess();
  SaverProcess(const SaverProcess&) = delete;
  SaverProcess& operator=(const SaverProcess&) = delete;

  // Starts `executable` with `arguments`, its audio on SDL's driver of that
  // name (the dummy one unless told).
  bool Start(const std::string& executable, const std::vector<std::string>& arguments,
             const std::string& audioDriver = "dummy");
  bool Running();
  pid_t Pid() const { return child_; }
  void Signal(int signal);
  // The exit status once the process ends within the limit, else -1 (also
  // when a signal ended it).
  int WaitForExit(std::chrono::milliseconds limit);

 private:
  pid_t child_ = 0;
  int status_ = 0;
};

// How long a program asked to end may take: sanitizer builds on a busy
// machine release their scenes slowly.
const std::chrono::milliseconds kExitLimit(60000);

// Polls every 50 ms until the condition holds; false when the limit passed.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);
// Grabs the top-level window titled `title` until `shows` accepts what it
// shows, the process ended or the limit passed; the last grab stays in `last`.
bool WaitForView(SaverProcess& process, const char* title,
                 const std::function<bool(const WindowPixels&)>& shows, std::chrono::milliseconds limit,
                 WindowPixels* last = nullptr);
// The names in this process's temporary folder ($TMPDIR), dot files left out.
std::vector<std::string> TemporaryFiles();
// One DWORD value of the saver's registry key; false when it cannot be written.
bool SetRegistryValue(const char* name, uint32_t value);
// A copy of the built saver, in the current folder, carrying another content
// archive made from `files` (names under "Data/" and their contents).
std::string SaverWithContent(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace test
