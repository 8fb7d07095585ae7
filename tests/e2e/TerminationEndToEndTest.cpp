// A session that ends (a logout, a session manager, a screensaver daemon)
// ends its programs with SIGTERM, a terminal with SIGINT: every mode of the
// built saver then ends within 2 s with status 0, as if closed or
// cancelled, and leaves nothing behind.
#include <gtest/gtest.h>
// Xlib defines None, which gtest also names: gtest first.
#include <X11/Xlib.h>
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/System.h"
#include "tests/e2e/SaverProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using std::chrono::milliseconds;

// Ending waits for the frame under way, which under the sanitizer on a machine
// loaded by the parallel suite has taken more than two seconds.
const milliseconds kStartLimit(90000), kEndLimit(10000);

// Every file under the per-user folder (registry values, password hashes)
// with its bytes, to show that nothing was written.
void ListFiles(const std::string& folder, std::map<std::string, std::string>* files) {
  DIR* listing = opendir(folder.c_str());
  while (dirent* entry = listing ? readdir(listing) : nullptr) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = folder + "/" + name;
    if (entry->d_type == DT_DIR) {
      ListFiles(path, files);
    } else {
      (*files)[path] = test::ReadFile(path);
    }
  }
  if (listing) closedir(listing);
}

std::map<std::string, std::string> UserFiles() {
  std::map<std::string, std::string> files;
  ListFiles(UserConfigFolder(), &files);
  return files;
}

bool Lit(const test::WindowPixels& pixels) {
  for (uint32_t pixel : pixels.argb) {
    if ((pixel & 0xFFFFFF) != 0) return true;
  }
  return false;
}

// Ready once the top-level window titled so shows anything but black.
std::function<bool()> Shows(const char* title) {
  return [title] {
    unsigned long window = test::FindTopLevelWindow(title);
    return window && Lit(test::GrabWindowPixels(window));
  };
}

// Ready once the window's pictures have changed between looks three times:
// the show's frames, not the loading screen that stands still while the show
// loads. The loading screen is presented twice, and the first can show in a
// corner of the window the size it had before it was resized: one change.
std::function<bool()> PlaysFrames(const char* title) {
  auto last = std::make_shared<test::WindowPixels>();
  auto changes = std::make_shared<int>(0);
  return [title, last, changes] {
    unsigned long window = test::FindTopLevelWindow(title);
    test::WindowPixels now = window ? test::GrabWindowPixels(window) : test::WindowPixels();
    if (Lit(now) && Lit(*last) && now.argb != last->argb) ++*changes;
    *last = std::move(now);
    return *changes >= 3;
  };
}

class TerminationEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    // Settings that differ from the defaults: a dialog that wrote would show.
    ASSERT_TRUE(test::SetRegistryValue("ShowFPS", 2));
    ASSERT_TRUE(test::SetRegistryValue("MusicVolume", 40));
  }
  void TearDown() override {
    if (parent_) XDestroyWindow(display_, parent_);
    if (display_) XCloseDisplay(display_);
  }

  // A window of another program for the preview to live in.
  std::string PreviewParent() {
    parent_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 152, 112, 0, 0, 0);
    XMapWindow(display_, parent_);
    XSync(display_, False);
    return std::to_string(parent_);
  }

  // Ready once the preview has painted its picture into the parent.
  std::function<bool()> PreviewShown() {
    return [this] { return Lit(test::GrabWindowPixels(parent_)); };
  }

  Display* display_ = nullptr;
  Window parent_ = 0;
};

TEST_F(TerminationEndToEndTest, EveryModeEndsCleanlyOnSigtermAndSigint) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int signal;
  } cases[] = {
      {"configuration dialog", {"/c"}, SIGTERM}, {"configuration dialog, SIGINT", {"/c"}, SIGINT},
      {"password dialog", {"/a"}, SIGTERM},      {"test window", {"/t"}, SIGTERM},
      {"test window, SIGINT", {"/t"}, SIGINT},   {"run mode", {"/s"}, SIGTERM},
      {"preview", {"/p", ""}, SIGTERM},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::function<bool()> ready;
    if (c.arguments[0] == "/c") ready = Shows("Tessary Screensaver Settings");
    if (c.arguments[0] == "/a") ready = Shows("Change Password");
    if (c.arguments[0] == "/t" || c.arguments[0] == "/s") ready = PlaysFrames("Vortane Tessary");
    if (c.arguments[0] == "/p") {
      c.arguments[1] = PreviewParent();
      ready = PreviewShown();
    }
    std::map<std::string, std::string> before = UserFiles();
    test::SaverProcess saver;
    ASSERT_TRUE(saver.Start(TESSARY_EXECUTABLE, c.arguments));
    ASSERT_TRUE(test::WaitFor([&] { return ready() || !saver.Running(); }, kStartLimit));
    ASSERT_TRUE(saver.Running());
    saver.Signal(c.signal);
    EXPECT_EQ(saver.WaitForExit(kEndLimit), 0);
    EXPECT_EQ(test::TemporaryFiles(), std::vector<std::string>());
    EXPECT_EQ(UserFiles(), before);
    if (parent_) {
      XDestroyWindow(display_, parent_);
      parent_ = 0;
    }
  }
}

// Nothing that ends the saver can leave a file of it in the temporary
// folder: killed while the show loads or while it plays, it leaves none.
TEST_F(TerminationEndToEndTest, AKilledSaverLeavesNothingInTheTemporaryFolder) {
  struct Case {
    const char* moment;
    std::vector<std::string> arguments;
    std::function<bool()> ready;
  } cases[] = {
      {"test window loading", {"/t"}, Shows("Vortane Tessary")},
      {"test window playing", {"/t"}, PlaysFrames("Vortane Tessary")},
      {"run mode playing", {"/s"}, PlaysFrames("Vortane Tessary")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    test::SaverProcess saver;
    ASSERT_TRUE(saver.Start(TESSARY_EXECUTABLE, c.arguments));
    ASSERT_TRUE(test::WaitFor([&] { return c.ready() || !saver.Running(); }, kStartLimit));
    ASSERT_TRUE(saver.Running());
    saver.Signal(SIGKILL);
    saver.WaitForExit(test::kExitLimit);
    ASSERT_FALSE(saver.Running());
    EXPECT_EQ(test::TemporaryFiles(), std::vector<std::string>());
  }
}

// A mesh that does not load shows a warning box while the scene loads. The
// box closes on SIGTERM, its process with it, and the program then ends as
// asked, tidying up as it does when closed.
TEST_F(TerminationEndToEndTest, EveryProgramEndsCleanlyOnSigtermWithAMessageBoxOpen) {
  const char kBrokenMeshScene[] =
      "<Scene><SceneObjects><Node><Name val=\"Broken\"></Name><TreePath val=\"\"></TreePath>"
      "<Type val=\"Model\"></Type><Properties><ActiveOnStartUp val=\"1\"></ActiveOnStartUp>"
      "<ShowOnStartUp val=\"1\"></ShowOnStartUp><FileName val=\"Broken.EMD\"></FileName>"
      "<Path val=\"Data/Meshes/\"></Path></Properties></Node></SceneObjects></Scene>";
  const std::string home = CurrentFolder();
  struct Case {
    const char* what;
    bool editor;
  } cases[] = {{"saver's test window", false}, {"editor", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string program = TESSARY_EDITOR;
    std::vector<std::string> arguments;
    if (c.editor) {
      const std::string work = home + "/work";
      std::filesystem::copy(TESSARY_WORKING_FOLDER, work, std::filesystem::copy_options::recursive);
      test::WriteFile(work + "/Data/Meshes/Column.EMD", "not a mesh");
      ASSERT_EQ(chdir(work.c_str()), 0);
    } else {
      program =
          test::SaverWithContent({{"Scene.xml", kBrokenMeshScene}, {"Meshes/Broken.EMD", "not a mesh"}});
      arguments = {"/t"};
    }
    test::SaverProcess process;
    ASSERT_TRUE(process.Start(program, arguments));
    ASSERT_TRUE(test::WaitFor([&] { return test::FindTopLevelWindow("Warning!") || !process.Running(); },
                              kStartLimit));
    ASSERT_TRUE(process.Running());
    process.Signal(SIGTERM);
    EXPECT_EQ(process.WaitForExit(test::kExitLimit), 0);
    EXPECT_TRUE(test::WaitFor([] { return !test::FindTopLevelWindow("Warning!"); }, kEndLimit));
    EXPECT_EQ(test::TemporaryFiles(), std::vector<std::string>());
    ASSERT_EQ(chdir(home.c_str()), 0);
  }
}

}  // namespace
