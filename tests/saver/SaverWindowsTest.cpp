/*
 * Runs the saver's window handling against a real X display: reading settings from a content
 * archive, the preview inside another window, the full-screen and test windows, the monitor list
 * and the refusal of a second instance. Most tests set the mode first, by hand or through
 * ParseCommandLine, and then call CreateSaverWindows, which returns a negative value on failure
 * and leaves the result in mainWindow and the monitor records. The screen is expected to be a
 * single monitor of 1280 by 1024.
 */
#include <gtest/gtest.h>
// Xlib defines None, which gtest also names: gtest first.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>

#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "platform/window/NativeWindow.h"
#include "saver/SaverApp.h"
#include "tests/support/TestSupport.h"

namespace {

// The built content archive as this program's MEDIADATA resource.
void InstallContent() {
  // A plain file is enough to carry the resource: the archive is added to it through the resource
  // update calls, and only then is the file named as the module to read resources from.
  std::string module = test::TempFolder() + "/module";
  test::WriteFile(module, "resources only");
  std::string archive = test::ReadFile(TESSARY_CONTENT_ARCHIVE);
  ASSERT_FALSE(archive.empty());
  HANDLE update = BeginUpdateResourceA(module.c_str(), 0);
  UpdateResourceA(update, "MEDIADATA", MAKEINTRESOURCEA(455), 0, archive.data(),
                  static_cast<DWORD>(archive.size()));
  ASSERT_TRUE(EndUpdateResourceA(update, 0));
  SetResourceModulePath(module.c_str());
}

// Names starting with a dot are left out, which also drops the folder's own "." and ".." entries.
// A folder that cannot be opened counts as 0.
int TemporaryFileCount() {
  char folder[MAX_PATH];
  GetTempPathA(sizeof(folder), folder);
  DIR* listing = opendir(folder);
  int count = 0;
  while (dirent* entry = listing ? readdir(listing) : nullptr) count += entry->d_name[0] != '.';
  if (listing) closedir(listing);
  return count;
}

// Each poll empties the queue without waiting for more, so the call returns even if no message
// comes. Repeating it picks up messages that arrive in the meantime.
void DispatchWaiting(int polls) {
  for (int i = 0; i < polls; ++i) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
}

// Only the low 24 bits, the colour, are kept. A failed read gives 0, the same as black, so a
// caller must expect a nonzero colour to know that something was painted.
uint32_t PixelOf(Display* display, unsigned long window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

TEST(SaverWindowsTest, ArchiveSettingsAndTextsAreRead) {
  InstallContent();
  SaverApp app;
  // Counted after the content is installed, so that only files left by ReadConfigFiles can change
  // the number.
  int filesBefore = TemporaryFileCount();
  app.ReadConfigFiles();
  EXPECT_STREQ(app.registryPath, "Software\\Vortane\\Tessary");
  EXPECT_STREQ(app.webSiteUrl, "https://example.com/");
  EXPECT_STRNE(app.texts.Get(TextOptionsCaption), "vortane");
  EXPECT_EQ(app.settings.ExitOnMouseMove, 1);
  EXPECT_EQ(app.settings.TimerType, 2);
  EXPECT_EQ(TemporaryFileCount(), filesBefore);  // the round trip deletes its files
}

TEST(SaverWindowsTest, PreviewPaintsThePictureIntoTheParentWindow) {
  InstallContent();
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 152, 112, 0, 0, 0);
  XMapWindow(display, parent);
  // Xlib buffers requests; the sync makes sure the server has created the parent before the saver
  // is given its id.
  XSync(display, False);
  SaverApp app;
  char commandLine[64];
  // The parent's id goes in as decimal text, the form in which the preview receives it on the
  // command line.
  snprintf(commandLine, sizeof(commandLine), "tessary /p %lu", parent);
  app.mode = app.ParseCommandLine(commandLine);
  ASSERT_EQ(app.mode, ModePreview);
  ASSERT_EQ(app.CreateSaverWindows(), 0);
  RECT client;
  ASSERT_TRUE(GetClientRect(app.mainWindow, &client));
  EXPECT_EQ(client.right, 152);
  EXPECT_EQ(client.bottom, 112);
  // The picture is painted while messages are dispatched, so the pixels can be read only after
  // this.
  DispatchWaiting(50);
  unsigned long child = GetX11Window(app.mainWindow);
  // One point near the top and one near the bottom of the 112 rows: two different colours show a
  // picture and not a plain fill.
  uint32_t sky = PixelOf(display, child, 10, 10);
  uint32_t sea = PixelOf(display, child, 10, 105);
  EXPECT_NE(sky, 0u);
  EXPECT_NE(sky, sea);
  // The server destroys child windows along with their parent, and the sync has this done before
  // RunSaver starts its loop.
  XDestroyWindow(display, parent);
  XSync(display, False);
  app.RunSaver();  // the parent took the preview with it: the loop ends
  EXPECT_FALSE(IsWindow(app.mainWindow));
  XCloseDisplay(display);
}

// The first line names no parent and the second an id that belongs to no window. Both must fail
// without creating a window, and Run must then return 0 instead of waiting for messages.
TEST(SaverWindowsTest, PreviewWithoutAWindowEndsAtOnce) {
  const char* lines[] = {"tessary /p", "tessary /p 123456789"};
  for (const char* line : lines) {
    SaverApp app;
    app.mode = app.ParseCommandLine(line);
    EXPECT_LT(app.CreateSaverWindows(), 0) << line;
    EXPECT_EQ(app.mainWindow, nullptr) << line;
    EXPECT_EQ(app.Run(), 0) << line;
  }
}

TEST(SaverWindowsTest, RunModeCoversTheMonitorAndTestModeHasItsWindow) {
  SaverApp app;
  app.mode = ModeRun;
  app.EnumerateMonitors();
  ASSERT_EQ(app.monitorCount, 1);
  EXPECT_NE(app.monitors[0].monitor, nullptr);
  EXPECT_EQ(app.monitors[0].rect.right, 1280);
  EXPECT_EQ(app.monitors[0].rect.bottom, 1024);
  ASSERT_EQ(app.CreateSaverWindows(), 0);
  EXPECT_EQ(app.monitors[0].window, app.mainWindow);
  RECT client;
  ASSERT_TRUE(GetClientRect(app.mainWindow, &client));
  EXPECT_EQ(client.right, 1280);
  EXPECT_EQ(client.bottom, 1024);
  DestroyWindow(app.mainWindow);

  SaverApp test;
  test.mode = ModeTest;
  ASSERT_EQ(test.CreateSaverWindows(), 0);
  ASSERT_TRUE(GetClientRect(test.mainWindow, &client));
  EXPECT_EQ(client.right, 600);
  EXPECT_EQ(client.bottom, 400);
  DestroyWindow(test.mainWindow);
}

// Eleven devices go in. The mirror is dropped and the detached one keeps a record with a null
// monitor, so "primary" and "detached" take records 0 and 1, "side 0" to "side 6" take 2 to 8, and
// "side 7" finds no room.
TEST(SaverWindowsTest, MirrorsAreSkippedAndNineDevicesAtMostAreListed) {
  const DWORD attached = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
  std::vector<DisplayDeviceForTest> devices = {
      {"primary", attached | DISPLAY_DEVICE_PRIMARY_DEVICE, RECT{0, 0, 1280, 1024}},
      {"mirror", attached | DISPLAY_DEVICE_MIRRORING_DRIVER, RECT{0, 0, 1280, 1024}},
      {"detached", 0, RECT{0, 0, 0, 0}},
  };
  for (int i = 0; i < 8; ++i) {
    // The side monitors stand in a row right of the primary, each 800 wide: "side 6" runs from
    // 6080 to 6880.
    devices.push_back({"side " + std::to_string(i), attached, RECT{1280 + 800 * i, 0, 2080 + 800 * i, 600}});
  }
  SetDisplayDevicesForTest(devices);
  SaverApp app;
  app.EnumerateMonitors();
  // Done before the checks, since a failed ASSERT leaves the test at once and the made-up devices
  // would stay for the tests after it.
  SetDisplayDevicesForTest({});
  ASSERT_EQ(app.monitorCount, 9);
  EXPECT_STREQ(app.monitors[0].deviceDescription, "primary");
  EXPECT_NE(app.monitors[0].monitor, nullptr);
  EXPECT_STREQ(app.monitors[1].deviceDescription, "detached");
  EXPECT_EQ(app.monitors[1].monitor, nullptr);
  EXPECT_STREQ(app.monitors[8].deviceDescription, "side 6");  // the tenth device gets no record
  EXPECT_EQ(app.monitors[8].rect.left, 1280 + 800 * 6);
  EXPECT_EQ(app.monitors[8].rect.bottom, 600);
  EXPECT_NE(app.monitors[8].monitor, nullptr);
}

TEST(SaverWindowsTest, MonitorWithoutHandleGetsNoWindow) {
  SaverApp app;
  app.mode = ModeRun;
  app.EnumerateMonitors();
  ASSERT_EQ(app.monitorCount, 1);
  // Copied before the handle is cleared, so the second record keeps the valid one. The main window
  // must then come from record 1, not simply from the first record.
  app.monitors[1] = app.monitors[0];
  app.monitors[0].monitor = nullptr;
  app.monitorCount = 2;
  ASSERT_EQ(app.CreateSaverWindows(), 0);
  EXPECT_EQ(app.monitors[0].window, nullptr);
  EXPECT_NE(app.monitors[1].window, nullptr);
  EXPECT_EQ(app.mainWindow, app.monitors[1].window);
  DestroyWindow(app.mainWindow);
}

// The first saver and its window stay alive while the second starts, and the two use different
// modes, so the refusal does not depend on both being started the same way.
TEST(SaverWindowsTest, SecondInstanceIsRefused) {
  SaverApp first;
  first.Create(nullptr, "tessary /t");
  ASSERT_TRUE(first.canRun);
  ASSERT_NE(first.mainWindow, nullptr);
  g_RenderDevice.Release();  // one process makes one device object; the second start makes its own
  SaverApp second;
  second.Create(nullptr, "tessary /s");
  EXPECT_FALSE(second.canRun);
  EXPECT_EQ(second.mainWindow, nullptr);
  EXPECT_EQ(second.Run(), 0);
  g_RenderDevice.Release();
  DestroyWindow(first.mainWindow);
}

}  // namespace
