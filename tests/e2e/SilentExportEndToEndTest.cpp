// The editor on a machine without sound (its audio driver one that cannot
// open), in a copy of the staged working folder on a private X server,
// exporting the demo as a person does: the control panel's Export button,
// then Demo.ini typed into the file chooser, which belongs to the editor's
// window. The exported screensaver's archive, read by bsdtar, carries the
// demo's music and sound; the editor's log says once why nothing was heard.
#include <gtest/gtest.h>
// Xlib defines None, which gtest also names: gtest first.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/system/System.h"
#include "tests/e2e/EditorDriving.h"
#include "tests/e2e/SaverProcess.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::milliseconds;
using test::Xdotool;

const char kEditorTitle[] = "Tessary Editor";
const char kChooserTitle[] = "Select Saver INI";
const char kNoDeviceLine[] = "No audio device could be opened: sounds load and play silently.";
const milliseconds kStartLimit(90000);
const milliseconds kExportLimit(180000);

// The window the top-level window is transient for; 0 when none.
unsigned long TransientFor(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  ::Window parent = 0;
  if (!XGetTransientForHint(display, window, &parent)) parent = 0;
  XCloseDisplay(display);
  return parent;
}

// The executable's content archive written out as a file.
bool WriteArchive(const std::string& executable, const std::string& path) {
  SetResourceModulePath(executable.c_str());
  HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(455), "MEDIADATA");
  const void* bytes = resource ? LockResource(LoadResource(nullptr, resource)) : nullptr;
  std::string archive =
      bytes ? std::string(static_cast<const char*>(bytes), SizeofResource(nullptr, resource)) : "";
  SetResourceModulePath(nullptr);
  if (archive.empty()) return false;
  test::WriteFile(path, archive);
  return true;
}

size_t Occurrences(const std::string& text, const std::string& line) {
  size_t count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
  return count;
}

TEST(SilentExportEndToEnd, WithoutAnAudioDeviceTheDemoExportsWithItsSounds) {
  ASSERT_EQ(setenv("GSETTINGS_BACKEND", "memory", 1), 0);
  const std::string work = test::CopyWorkingFolder();
  ASSERT_FALSE(work.empty());
  const test::Area button = test::EditorWidgetArea("IDCP_Export");
  ASSERT_GT(button.width, 0);
  const int exportX = button.x + button.width / 2, exportY = button.y + button.height / 2;

  test::SaverProcess editor;
  ASSERT_TRUE(editor.Start(TESSARY_EDITOR, {}, "no-such-driver"));
  ASSERT_TRUE(test::WaitForView(editor, kEditorTitle, test::ShowsControlPanel, kStartLimit));
  const unsigned long window = test::FindTopLevelWindow(kEditorTitle);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(test::PointAt(window, exportX, exportY));
  ASSERT_TRUE(test::HeldClick());
  unsigned long chooser = 0;
  ASSERT_TRUE(
      test::WaitFor([&] { return (chooser = test::FindTopLevelWindow(kChooserTitle)) != 0; }, kStartLimit));
  // The chooser is found by its title, which it has from the moment it is
  // realized, a moment before its owner is set.
  EXPECT_TRUE(test::WaitFor([&] { return TransientFor(chooser) == window; }, kStartLimit))
      << "the chooser's owner is " << TransientFor(chooser) << ", not " << window;
  // Typed as a person types a path; the chooser checks it before it answers.
  std::this_thread::sleep_for(milliseconds(1000));
  ASSERT_TRUE(Xdotool("windowfocus --sync " + std::to_string(chooser)));
  ASSERT_TRUE(Xdotool("type --delay 40 '" + work + "/SaverData/Demo.ini'"));
  std::this_thread::sleep_for(milliseconds(500));
  ASSERT_TRUE(Xdotool("key Return"));

  // The export runs in the editor's frame that took the answer: once the
  // copied saver is there, the window closes only after the export ends.
  const std::string exported = work + "/SaverData/OUT/tessary";
  EXPECT_TRUE(test::WaitFor([&] { return fs::exists(exported); }, kExportLimit));
  ASSERT_TRUE(test::RequestWindowClose(window));
  EXPECT_EQ(editor.WaitForExit(kExportLimit), 0);
  EXPECT_EQ(Occurrences(test::ReadFile(work + "/Editor_Log.txt"), kNoDeviceLine), 1u);

  const std::string archive = CurrentFolder() + "/exported.rar";
  ASSERT_TRUE(WriteArchive(exported, archive));
  const std::string unpacked = CurrentFolder() + "/unpacked";
  fs::create_directories(unpacked);
  const char* argv[] = {"bsdtar", "-x", "-f", archive.c_str(), "-C", unpacked.c_str(), nullptr};
  EXPECT_EQ(RunProcess(argv), 0);
  for (const char* sound : {"Intro.wav", "Loop.wav", "Chime.wav"}) {
    const std::string file = unpacked + "/Data/Sounds/" + sound;
    ASSERT_TRUE(fs::exists(file)) << sound;
    EXPECT_EQ(test::ReadFile(file), test::ReadFile(work + "/Data/Sounds/" + sound)) << sound;
  }
}

}  // namespace
