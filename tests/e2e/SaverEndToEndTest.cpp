// The built screensaver in its test window on a private X server: what it
// shows, and that every way of ending it leaves nothing behind.
#include <gtest/gtest.h>
// Xlib defines None, which gtest also names: gtest first.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

using std::chrono::milliseconds;

// A 24-bit BMP as written by the saver's capture: rows kept top first.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[y * width + x]; }
};

bool ReadPicture(const std::string& path, Picture* picture) {
  std::string bytes = test::ReadFile(path);
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return false;
  auto number = [&](size_t at) {
    uint32_t value;
    memcpy(&value, bytes.data() + at, 4);
    return value;
  };
  picture->width = static_cast<int>(number(18));
  picture->height = static_cast<int>(number(22));
  size_t stride = (picture->width * 3 + 3) / 4 * 4;
  if (bytes.size() < number(10) + stride * picture->height) return false;
  picture->pixels.resize(picture->width * picture->height);
  for (int y = 0; y < picture->height; ++y) {
    const unsigned char* row = reinterpret_cast<const unsigned char*>(bytes.data()) + number(10) +
                               (picture->height - 1 - y) * stride;
    for (int x = 0; x < picture->width; ++x) {
      picture->pixels[y * picture->width + x] = row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16;
    }
  }
  return true;
}

int Brightness(uint32_t pixel) { return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF); }

// The share of pixels in the rectangle (fractions of the picture) brighter
// than a dim grey.
double LitShare(const Picture& picture, double left, double top, double right, double bottom) {
  int lit = 0, all = 0;
  for (int y = int(top * picture.height); y < int(bottom * picture.height); ++y) {
    for (int x = int(left * picture.width); x < int(right * picture.width); ++x) {
      lit += Brightness(picture.At(x, y)) > 120;
      ++all;
    }
  }
  return all ? double(lit) / all : 0.0;
}

// The share of pixels that differ clearly between two pictures of one size.
double ChangedShare(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 0.0;
  int changed = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    changed += std::abs(Brightness(a.pixels[i]) - Brightness(b.pixels[i])) > 30;
  return double(changed) / a.pixels.size();
}

template <class Condition>
bool WaitFor(Condition condition, milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(milliseconds(50));
  }
  return true;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::vector<std::string> TemporaryFiles() {
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  std::vector<std::string> names;
  DIR* listing = opendir(folder);
  while (dirent* entry = listing ? readdir(listing) : nullptr) {
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  }
  if (listing) closedir(listing);
  return names;
}

void SetRegistryValue(const char* name, uint32_t value) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vortane\\Tessary", 0, nullptr,
                                           REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr));
  EXPECT_EQ(ERROR_SUCCESS,
            RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value));
  RegCloseKey(key);
}

class SaverEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Beside the temporary folder, whose emptiness the tests check.
    captures_ = CurrentFolder() + "/captures";
    mkdir(captures_.c_str(), 0700);
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    // The 24-hour clock, so its digits stand at a known place.
    ASSERT_NO_FATAL_FAILURE(SetRegistryValue("ShowTime", 2));
    ASSERT_NO_FATAL_FAILURE(SetRegistryValue("TimerType", 1));
  }

  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (display_) XCloseDisplay(display_);
  }

  // Starts `executable /t`, capturing the frames at the given times.
  void Start(const std::string& executable, const std::string& times) {
    std::string capture = captures_ + ":" + times;
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      setenv("TESSARY_TEST_CAPTURE", capture.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // The saver keeps its scene's nodes until the process ends, by design;
      // the in-process tests check for leaks.
      std::string sanitizer = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
      setenv("ASAN_OPTIONS", (sanitizer + ":detect_leaks=0").c_str(), 1);
      execl(executable.c_str(), executable.c_str(), "/t", static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  std::string Frame(int time) const { return captures_ + "/frame-" + std::to_string(time) + ".bmp"; }

  bool WaitForFrame(int time) {
    return WaitFor([&] { return Exists(Frame(time)) || !Running(); }, milliseconds(90000)) &&
           Exists(Frame(time));
  }

  bool Running() { return child_ > 0 && waitpid(child_, &status_, WNOHANG) == 0; }

  // The exit status once the process ends within the limit, else -1.
  int WaitForExit(milliseconds limit) {
    if (!WaitFor([&] { return !Running(); }, limit)) return -1;
    child_ = 0;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

  // The saver's top-level window, found by its title.
  Window FindSaverWindow() {
    Window root = DefaultRootWindow(display_), parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
      char* title = nullptr;
      if (XFetchName(display_, children[i], &title) && title && strcmp(title, "Vortane Tessary") == 0) {
        found = children[i];
      }
      if (title) XFree(title);
    }
    if (children) XFree(children);
    return found;
  }

  void SendKey(KeySym symbol) {
    Window window = FindSaverWindow();
    ASSERT_NE(window, 0u);
    for (int type : {KeyPress, KeyRelease}) {
      XEvent event = {};
      event.xkey.type = type;
      event.xkey.display = display_;
      event.xkey.window = window;
      event.xkey.root = DefaultRootWindow(display_);
      event.xkey.keycode = XKeysymToKeycode(display_, symbol);
      event.xkey.same_screen = 1;
      XSendEvent(display_, window, 1, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display_);
  }

  void SendClose() {
    Window window = FindSaverWindow();
    ASSERT_NE(window, 0u);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", 0);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", 0));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, 0, NoEventMask, &event);
    XFlush(display_);
  }

  // The clock's eight places at (0.7, 0.92), 0.037 x 0.048 each.
  static double ClockShare(const Picture& picture) { return LitShare(picture, 0.7, 0.92, 0.996, 0.968); }

  std::string captures_;
  Display* display_ = nullptr;
  pid_t child_ = 0;
  int status_ = 0;
};

TEST_F(SaverEndToEndTest, ShowsTheLoadingScreenThenTheSceneWithItsClockAndEndsOnTheSpaceBar) {
  Start(TESSARY_EXECUTABLE, "0,5000");
  ASSERT_TRUE(WaitForFrame(5000));
  Picture loading, scene;
  ASSERT_TRUE(ReadPicture(Frame(0), &loading));
  ASSERT_TRUE(ReadPicture(Frame(5000), &scene));
  // The loading picture covers the middle; once it has faded the scene
  // shows there instead, and the clock over it.
  EXPECT_GT(LitShare(loading, 0.3, 0.3, 0.7, 0.7), 0.05);
  EXPECT_GT(ChangedShare(loading, scene), 0.5);
  EXPECT_GT(ClockShare(scene), 0.05);

  // Test mode ignores other keys; the space bar ends it.
  SendKey(XK_a);
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_TRUE(Running());
  SendKey(XK_space);
  EXPECT_EQ(WaitForExit(milliseconds(20000)), 0);
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>());
}

TEST_F(SaverEndToEndTest, ClosingTheWindowShutsDownAndLeavesNoTemporaryFiles) {
  Start(TESSARY_EXECUTABLE, "300");
  ASSERT_TRUE(WaitForFrame(300));
  SendClose();
  EXPECT_EQ(WaitForExit(milliseconds(20000)), 0);
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>());
}

// A copy of the saver carrying another content archive, made from `files`
// (archive names and contents).
std::string SaverWithContent(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string root = CurrentFolder() + "/content";
  for (const auto& file : files) {
    std::string path = root + "/Data/" + file.first;
    CreateFolders(path.substr(0, path.rfind('/')));
    test::WriteFile(path, file.second);
  }
  const char* pack[] = {TESSARY_ARCHIVER, "a", "-d", "-r", "-ep1", "", "", nullptr};
  std::string archive = root + "/Data", folder = root + "/Data";
  pack[5] = archive.c_str();
  pack[6] = folder.c_str();
  EXPECT_EQ(RunProcess(pack), 0);
  std::string saver = CurrentFolder() + "/tessary";
  test::WriteFile(saver, test::ReadFile(TESSARY_EXECUTABLE));
  chmod(saver.c_str(), 0700);
  std::string packed = archive + ".rar";
  const char* embed[] = {TESSARY_RESTOOL, "set", saver.c_str(), "MEDIADATA", "455", packed.c_str(), nullptr};
  EXPECT_EQ(RunProcess(embed), 0);
  return saver;
}

TEST_F(SaverEndToEndTest, ABadOrMissingSceneStillPlaysABlackFrameWithTheClock) {
  const std::string settings = test::ReadFile(TESSARY_SOURCE_DIR "/data/Data/cfg/settings.txt");
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
  } cases[] = {
      {"no scene file", {{"cfg/settings.txt", settings}}},
      {"a scene that does not parse", {{"cfg/settings.txt", settings}, {"Scene.xml", "<Scene><Scene"}}},
      {"only unknown types",
       {{"cfg/settings.txt", settings},
        {"Scene.xml",
         "<Scene><SceneObjects><Node><Name val=\"a\"></Name><Type val=\"NoSuchType\"></Type>"
         "<Properties></Properties></Node></SceneObjects></Scene>"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string saver = SaverWithContent(c.files);
    Start(saver, "4500");
    ASSERT_TRUE(WaitForFrame(4500));
    Picture frame;
    ASSERT_TRUE(ReadPicture(Frame(4500), &frame));
    EXPECT_LT(LitShare(frame, 0.0, 0.0, 1.0, 0.85), 0.001);
    EXPECT_GT(ClockShare(frame), 0.02);
    SendKey(XK_space);
    EXPECT_EQ(WaitForExit(milliseconds(20000)), 0);
    unlink(Frame(4500).c_str());
    std::string content = CurrentFolder() + "/content";
    const char* clean[] = {"rm", "-rf", content.c_str(), nullptr};
    RunProcess(clean);
  }
}

}  // namespace
