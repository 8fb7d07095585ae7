/*
 * Starts a program in a process group of its own, polls it without blocking, and kills the group
 * if the object goes while it still holds the child. Start sets child_, Running stores the exit
 * status when it reaps the child, and WaitForExit decodes that status and clears child_. The free
 * functions build on one polling loop, inspect the temporary folder, write registry values and
 * assemble a saver around other content.
 */
#include "tests/e2e/SaverProcess.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace test {

// The whole process group: a program killed with a message box open would
// leave the box's own process behind.
SaverProcess::~SaverProcess() {
  // Without this guard, a child_ of 0 would make the kill below signal the test's own process
  // group.
  if (child_ <= 0) return;
  kill(-child_, SIGKILL);
  waitpid(child_, nullptr, 0);
}

bool SaverProcess::Start(const std::string& executable, const std::vector<std::string>& arguments,
                         const std::string& audioDriver) {
  // Everything the child needs is made before the fork: a test that ran a
  // device in-process has threads that may hold the allocator's lock, and
  // the child may then call nothing but execve.
  std::vector<std::string> environment{"SDL_AUDIODRIVER=" + audioDriver};
  // The saver keeps its scene's nodes until the process ends, by design;
  // the in-process tests check for leaks.
  std::string sanitizer = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
  // The appended option comes last, so it overrides an inherited one: "detect_leaks=1" becomes
  // "detect_leaks=1:detect_leaks=0".
  environment.push_back("ASAN_OPTIONS=" + sanitizer + ":detect_leaks=0");
  for (char** entry = environ; *entry; ++entry) {
    std::string variable(*entry);
    if (variable.rfind("SDL_AUDIODRIVER=", 0) != 0 && variable.rfind("ASAN_OPTIONS=", 0) != 0) {
      environment.push_back(variable);
    }
  }
  // Pointers are taken only once environment is complete: a later push_back could reallocate it
  // and leave them dangling.
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::vector<char*> argv{const_cast<char*>(executable.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  child_ = fork();
  if (child_ < 0) return false;
  if (child_ == 0) {
    setpgid(0, 0);
    execve(executable.c_str(), argv.data(), envp.data());
    // A failed execve shows up as exit status 127, not as false from Start. _exit skips the exit
    // handlers and stdio buffers copied from the test.
    _exit(127);
  }
  // Both sides, so that the group exists whichever runs first.
  setpgid(child_, child_);
  return true;
}

// The call that finds the child ended also reaps it and fills status_; later calls get -1 from
// waitpid, leave status_ alone and still answer false.
bool SaverProcess::Running() { return child_ > 0 && waitpid(child_, &status_, WNOHANG) == 0; }

void SaverProcess::Signal(int signal) {
  // Only the child gets the signal, not its group, so closing any helper process is left to the
  // program itself.
  if (child_ > 0) kill(child_, signal);
}

int SaverProcess::WaitForExit(std::chrono::milliseconds limit) {
  // On a timeout child_ stays set, so the destructor still kills the group.
  if (!WaitFor([&] { return !Running(); }, limit)) return -1;
  child_ = 0;
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the clock, so it runs at least once even with a limit of 0.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

bool WaitForView(SaverProcess& process, const char* title,
                 const std::function<bool(const WindowPixels&)>& shows, std::chrono::milliseconds limit,
                 WindowPixels* last) {
  WindowPixels pixels;
  bool shown = WaitFor(
      [&] {
        // True here only stops the wait early; the check after the loop decides whether the view
        // was shown.
        if (!process.Running()) return true;
        unsigned long window = FindTopLevelWindow(title);
        pixels = window ? GrabWindowPixels(window) : WindowPixels();
        return !pixels.Empty() && shows(pixels);
      },
      limit);
  shown = shown && !pixels.Empty() && shows(pixels);
  if (last) *last = pixels;
  return shown;
}

std::vector<std::string> TemporaryFiles() {
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  std::vector<std::string> names;
  DIR* listing = opendir(folder);
  // A folder that cannot be opened yields an empty list.
  while (dirent* entry = listing ? readdir(listing) : nullptr) {
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  }
  if (listing) closedir(listing);
  return names;
}

bool SetRegistryValue(const char* name, uint32_t value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vortane\\Tessary", 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool written = RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                sizeof value) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

std::string SaverWithContent(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string root = CurrentFolder() + "/content";
  for (const auto& file : files) {
    std::string path = root + "/Data/" + file.first;
    // For "Meshes/Broken.EMD" this creates content/Data/Meshes.
    CreateFolders(path.substr(0, path.rfind('/')));
    WriteFile(path, file.second);
  }
  const char* pack[] = {TESSARY_ARCHIVER, "a", "-d", "-r", "-ep1", "", "", nullptr};
  std::string archive = root + "/Data", folder = root + "/Data";
  pack[5] = archive.c_str();
  pack[6] = folder.c_str();
  EXPECT_EQ(RunProcess(pack), 0);
  std::string saver = CurrentFolder() + "/tessary";
  WriteFile(saver, ReadFile(TESSARY_EXECUTABLE));
  chmod(saver.c_str(), 0700);
  std::string packed = archive + ".rar";
  // The same resource type and id that WriteArchive in the silent export test reads back.
  const char* embed[] = {TESSARY_RESTOOL, "set", saver.c_str(), "MEDIADATA", "455", packed.c_str(), nullptr};
  EXPECT_EQ(RunProcess(embed), 0);
  const char* clean[] = {"rm", "-rf", root.c_str(), nullptr};
  RunProcess(clean);
  return saver;
}

}  // namespace test
