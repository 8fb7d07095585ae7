/*
 * Runs the dialog procedures of SaverApp against fake controls, so no dialog has to be shown. The
 * fixture gives the render device a fixed list of modes and ties a dialog handle to the fakes.
 * Open and Command send the messages a real dialog would, and the tests then read the controls,
 * app.settings and the registry. On and off settings are 1 and 0 in app.settings but 2 and 1 in
 * the registry.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"
#include "saver/ConfigControls.h"
#include "saver/SaverApp.h"
#include "tests/saver/FakeDialogControls.h"
#include "tests/support/TestSupport.h"

namespace {

// The controls of template 2003.
const std::set<int> kTemplateControls = {1134, 1011, 1012, 1106, 1046, 1023, 1020,
                                         1045, 1043, 1143, 1063, 1141, 5,    1125};

void StoreValue(const char* path, const char* name, uint32_t value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

// Returns false for a missing value, so a test can tell a value that was not written from a stored
// zero. The open call creates a missing key but not the value.
bool StoredValue(const char* path, const char* name, uint32_t* value) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr);
  DWORD size = sizeof(*value);
  bool found =
      RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return found;
}

// Each test gets a new app, new fakes and a new handle, but g_RenderDevice is global. SetUp
// therefore rewrites the device fields it needs instead of relying on what the last test left.
class ConfigDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderDevice& device = g_RenderDevice;
    device.adapterCount = 1;
    device.selectedAdapter = 0;
    AdapterInfo& adapter = device.adapters[0];
    adapter.modeCount = 4;
    adapter.modes[0] = DisplayMode{640, 480, D3DFMT_R5G6B5};
    // This mode and the next differ in colour depth alone, 16 against 32 bits, so a mode cannot be
    // identified by its size.
    adapter.modes[1] = DisplayMode{800, 600, D3DFMT_R5G6B5};
    adapter.modes[2] = DisplayMode{800, 600, D3DFMT_X8R8G8B8};
    adapter.modes[3] = DisplayMode{1024, 768, D3DFMT_X8R8G8B8};
    // Flags from an earlier test would survive in the global device, so all are cleared before the
    // entries for 0 and 4 are set.
    for (bool& flag : adapter.multiSampleSupported) flag = false;
    adapter.multiSampleSupported[AdapterInfo::MultiSampleFlagIndex(0)] = true;
    adapter.multiSampleSupported[AdapterInfo::MultiSampleFlagIndex(4)] = true;
    device.videoSettings.width = 640;
    device.videoSettings.height = 480;
    device.videoSettings.backBufferFormat = D3DFMT_R5G6B5;
    device.videoSettings.multiSampleType = D3DMULTISAMPLE_NONE;
    controls.reset(new FakeDialogControls(kTemplateControls));
    // The lambda captures nothing and so cannot see the fixture's app; it reaches the application
    // through g_SaverApp.
    dialog = CreateDialogHandle(controls.get(), [](HWND d, UINT m, WPARAM w, LPARAM l) -> INT_PTR {
      return g_SaverApp->ConfigDialogProc(d, m, w, l);
    });
  }
  // The handle was given a raw pointer to the fakes, so it goes first, while the controls member
  // still owns them.
  void TearDown() override { DestroyDialogHandle(dialog); }

  void Open() { SendDialogMessageA(dialog, WM_INITDIALOG, 0, 0); }
  // The low half of wParam carries the control id and the high half the notification code. Lists
  // need CBN_SELENDOK in place of the default click.
  void Command(int id, unsigned int code = BN_CLICKED) {
    SendDialogMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), 0);
  }
  FakeDialogControls::Control& Control(int id) { return controls->At(id); }

  SaverApp app;
  std::unique_ptr<FakeDialogControls> controls;
  HWND dialog = nullptr;
};

TEST_F(ConfigDialogTest, OpensWithTheSettingsOfTheRegistry) {
  // The app already exists here, so these values can reach the controls only through the read done
  // on opening.
  StoreValue(app.registryPath, "GmCntrl", 150);
  StoreValue(app.registryPath, "ShowTime", 2);
  Open();
  EXPECT_EQ(controls->caption, "vortane");
  EXPECT_EQ(app.mainWindow, dialog);
  EXPECT_EQ(Control(IdGammaLabel).text, "vortane 150%");
  EXPECT_EQ(Control(IdGamma).minimum, 10);
  EXPECT_EQ(Control(IdGamma).maximum, 200);
  EXPECT_EQ(Control(IdGamma).position, 150);
  EXPECT_EQ(Control(IdMusicVolume).position, 100);
  EXPECT_EQ(Control(IdMusicVolume).page, 10);
  EXPECT_TRUE(Control(IdShowTime).checked);
  EXPECT_TRUE(Control(IdClockList).enabled);
  EXPECT_TRUE(Control(IdExitOnMouseMove).checked);
  ASSERT_EQ(Control(IdClockList).items.size(), 3u);
  EXPECT_EQ(Control(IdClockList).selection, 0);  // no TimerType value: the 12-hour clock
  // Desktop settings on: the list is disabled but shows the mode in force.
  EXPECT_TRUE(Control(IdUseDesktop).checked);
  EXPECT_FALSE(Control(IdModeList).enabled);
  ASSERT_EQ(Control(IdModeList).items.size(), 4u);
  EXPECT_EQ(Control(IdModeList).items[1].first, "800 x 600 16 vortane");
  EXPECT_EQ(Control(IdModeList).items[3].first, "1024 x 768 32 vortane");
  // Index 2 is 800 x 600 with 32 bits; index 1 has the same size with 16.
  EXPECT_EQ(Control(IdModeList).selection, 2);
  EXPECT_EQ(Control(IdOk).text, "vortane");
}

TEST_F(ConfigDialogTest, OkWritesEveryValueWithTheDeviceMode) {
  Open();
  Command(IdShowTime);
  // Sets what a user would have picked; the app learns of it from the CBN_SELENDOK that follows.
  // Index 3 is 1024 x 768 with 32 bits, the source of the Width, Height and BitCount expected
  // below.
  Control(IdModeList).selection = 3;
  Command(IdModeList, CBN_SELENDOK);
  Command(IdOk);
  EXPECT_TRUE(controls->ended);
  // The result tells the two ways out apart: 10 after saving, IDCANCEL after Cancel.
  EXPECT_EQ(controls->result, 10);
  // ShowFPS was not touched and is stored as 1 for off, while the click on ShowTime stores 2.
  // TimerType, FSAA and the sizes and volumes are stored as they are, so 0 is a plain 0 there.
  struct Case {
    const char* name;
    uint32_t value;
  } cases[] = {{"ShowFPS", 1},
               {"TimerType", 0},
               {"ShowTime", 2},
               {"ExitOnMouseMove", 2},
               {"UseDesktopSettings", 2},
               {"GmCntrl", 100},
               {"Height", 768},
               {"Width", 1024},
               {"BitCount", 32},
               {"FSAA", 0},
               {"MusicVolume", 100},
               {"SoundVolume", 100}};
  for (const Case& c : cases) {
    uint32_t stored = 12345;
    ASSERT_TRUE(StoredValue(app.registryPath, c.name, &stored)) << c.name;
    EXPECT_EQ(stored, c.value) << c.name;
  }
}

TEST_F(ConfigDialogTest, CancelWritesNothing) {
  Open();
  Command(IdShowTime);
  Command(IdCancel);
  EXPECT_TRUE(controls->ended);
  EXPECT_EQ(controls->result, IDCANCEL);
  uint32_t stored = 0;
  // Holds only if no earlier test has left a ShowTime value in the registry.
  EXPECT_FALSE(StoredValue(app.registryPath, "ShowTime", &stored));
}

// Settings that cannot be written: OK says so in a box and leaves the dialog
// open, the stored settings stay, and Cancel can still end it.
TEST_F(ConfigDialogTest, OkThatCannotSaveSaysSoAndKeepsTheDialogOpen) {
  const std::string registry = UserConfigFolder() + "/registry";
  struct Case {
    const char* what;
    bool fileInTheFolderPlace;  // else the disk is full part way
  } cases[] = {{"a settings folder that cannot be made", true}, {"a full disk", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The click below would store 2, so finding 1 at the end proves that the failed save changed
    // nothing.
    StoreValue(app.registryPath, "ShowTime", 1);
    if (c.fileInTheFolderPlace) {
      // With the folder moved aside and a plain file under its name, nothing can be created below
      // that path. The folder is moved back before the stored value is read.
      ASSERT_EQ(rename(registry.c_str(), (registry + ".aside").c_str()), 0);
      test::WriteFile(registry, "not a folder");
    }
    test::MessageBoxLog boxes;
    // The second round would otherwise start with the true left by the first round's Cancel.
    controls->ended = false;
    Open();
    Command(IdShowTime);
    // A write past the size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write fails with an error, as the app has to see it.
    signal(SIGXFSZ, SIG_IGN);
    rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit full = previous;
    // Sixteen bytes let a write begin and then fail. Just the soft limit is lowered, so it can be
    // raised again without special rights; the folder round keeps the limit it had.
    full.rlim_cur = c.fileInTheFolderPlace ? previous.rlim_cur : 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    Command(IdOk);
    // Restored straight after the command, because the limit applies to every regular file the
    // process writes.
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_FALSE(controls->ended);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The settings could not be saved.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "vortane");
    // The mask keeps the icon bits of the type and drops the button flags.
    EXPECT_EQ(boxes.Boxes()[0].type & 0xF0, MB_ICONERROR);
    Command(IdCancel);
    EXPECT_TRUE(controls->ended);
    EXPECT_EQ(controls->result, IDCANCEL);
    if (c.fileInTheFolderPlace) {
      unlink(registry.c_str());
      rename((registry + ".aside").c_str(), registry.c_str());
    }
    uint32_t stored = 0;
    ASSERT_TRUE(StoredValue(app.registryPath, "ShowTime", &stored));
    EXPECT_EQ(stored, 1u);
  }
}

TEST_F(ConfigDialogTest, EscapeLeavesTheDialogOpen) {
  Open();
  // IDCANCEL, which Windows dialogs send for Escape, is not the id of this dialog's own Cancel
  // button, IdCancel, which does end it.
  Command(IDCANCEL);
  EXPECT_FALSE(controls->ended);
}

TEST_F(ConfigDialogTest, RestoreDefaultsThenCancelKeepsTheRegistry) {
  StoreValue(app.registryPath, "GmCntrl", 150);
  // Stores 1, which is off, against the default of on, so that restoring the defaults shows in the
  // check box.
  StoreValue(app.registryPath, "UseDesktopSettings", 1);
  Open();
  EXPECT_FALSE(Control(IdUseDesktop).checked);
  Command(IdRestoreDefaults);
  EXPECT_EQ(Control(IdGamma).position, 100);
  EXPECT_TRUE(Control(IdUseDesktop).checked);
  // Restoring selects clock entry 2, whereas opening without a stored TimerType selects entry 0.
  EXPECT_EQ(Control(IdClockList).selection, 2);
  Command(IdCancel);
  uint32_t stored = 0;
  ASSERT_TRUE(StoredValue(app.registryPath, "GmCntrl", &stored));
  EXPECT_EQ(stored, 150u);
  ASSERT_TRUE(StoredValue(app.registryPath, "UseDesktopSettings", &stored));
  EXPECT_EQ(stored, 1u);
}

TEST_F(ConfigDialogTest, EveryScrollCodeReadsTheSliders) {
  // Opening again in each round reloads the settings, so a code that failed to read the sliders
  // could not pass on the values of the round before.
  for (unsigned int code = TB_LINEUP; code <= TB_ENDTRACK; ++code) {
    Open();
    Control(IdMusicVolume).position = 37;
    Control(IdGamma).position = 120;
    SendDialogMessageA(dialog, WM_HSCROLL, code, 0);
    EXPECT_EQ(app.settings.MusicVolume, 37) << code;
    EXPECT_EQ(app.settings.SoundVolume, 0) << code;  // the template has no second slider
    EXPECT_EQ(app.settings.GmCntrl, 120) << code;
    EXPECT_EQ(Control(IdGammaLabel).text, "vortane 120%") << code;
  }
}

TEST_F(ConfigDialogTest, ListSelectionsChooseModeAndClock) {
  Open();
  Control(IdClockList).selection = 1;
  Command(IdClockList, CBN_SELENDOK);
  EXPECT_EQ(app.settings.TimerType, 1);
  Control(IdModeList).selection = 1;
  Command(IdModeList, CBN_SELENDOK);
  EXPECT_EQ(app.settings.Width, 800);
  EXPECT_EQ(app.settings.BitCount, 16);
  // A selection of -1 means that nothing is selected; the mode chosen before must stay, and -1
  // must not be used as an index into the modes.
  Control(IdModeList).selection = -1;
  Command(IdModeList, CBN_SELENDOK);
  EXPECT_EQ(app.settings.BitCount, 16);
}

TEST_F(ConfigDialogTest, CheckBoxesToggleAndEnableTheirLists) {
  Open();
  // Desktop settings are on at the start, so one click turns them off and frees the mode list.
  Command(IdUseDesktop);
  EXPECT_FALSE(Control(IdUseDesktop).checked);
  EXPECT_TRUE(Control(IdModeList).enabled);
  Command(IdExitOnMouseMove);
  EXPECT_EQ(app.settings.ExitOnMouseMove, 0);
  EXPECT_FALSE(Control(IdExitOnMouseMove).checked);
  Command(IdShowFps);  // not in this template: the setting still toggles
  EXPECT_EQ(app.settings.ShowFPS, 1);
}

TEST(AboutDialogTest, TextsAndTheButtonThatEndsIt) {
  SaverApp app;
  FakeDialogControls controls({IdAboutOk, IdAboutCredits});
  HWND dialog = CreateDialogHandle(&controls, [](HWND d, UINT m, WPARAM w, LPARAM l) -> INT_PTR {
    return g_SaverApp->AboutDialogProc(d, m, w, l);
  });
  // A result of 1 for WM_INITDIALOG leaves it to the system to set the initial focus.
  EXPECT_EQ(SendDialogMessageA(dialog, WM_INITDIALOG, 0, 0), 1);
  EXPECT_EQ(controls.caption, "vortane");
  EXPECT_EQ(controls.At(IdAboutCredits).text, "vortane");
  // Unlike the settings dialog, this one ends on IDCANCEL, and with 10 as its result.
  SendDialogMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  EXPECT_TRUE(controls.ended);
  EXPECT_EQ(controls.result, 10);
  DestroyDialogHandle(dialog);
}

}  // namespace
