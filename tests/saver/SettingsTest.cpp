/*
 * Checks how saver settings are layered from built-in values, a settings text file and registry
 * values, and how dialog texts are read from a text file. WriteIni prepares each input file in the
 * temporary folder. StoreValue and StoredValue go to the registry directly, so the stored form of
 * a value is checked apart from the app's own reader and writer. ReadSettingsFile fills
 * app.defaultSettings, while the registry functions work on a SaverSettings that the caller passes
 * in.
 */
#include <gtest/gtest.h>

#include <string>

#include "saver/DialogTexts.h"
#include "saver/SaverApp.h"
#include "tests/support/TestSupport.h"

namespace {

std::string WriteIni(const std::string& name, const std::string& text) {
  std::string path = test::TempFolder() + "/" + name;
  test::WriteFile(path, text);
  return path;
}

// ASSERT_EQ needs a function that returns void, and a failure leaves this helper but not the
// calling test, which then goes on without the stored value.
void StoreValue(const char* path, const char* name, uint32_t value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

bool StoredValue(const char* path, const char* name, uint32_t* value) {
  HKEY key = nullptr;
  // RegCreateKeyExA makes the key when it is absent, so a path that was not written before shows
  // up as a value not found in the query below.
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  // The size goes in as the room available and comes back as the number of bytes stored, so it
  // must be set before the query.
  DWORD size = sizeof(*value);
  bool found =
      RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return found;
}

TEST(SettingsTest, BuiltInDefaultsWithoutAnyFile) {
  SaverApp app;
  // No settings file is written first, so these are the built-in values. They differ from what a
  // file lacking the same keys gives: ExitOnMouseMove is 1 here and 0 in the next test, TimerType
  // 2 here and 0 there.
  app.ReadConfigFiles();
  EXPECT_STREQ(app.registryPath, "Software\\Vortane\\Tessary");
  EXPECT_EQ(app.settings.ExitOnMouseMove, 1);
  EXPECT_EQ(app.settings.TimerType, 2);
  EXPECT_EQ(app.settings.UseDesktopSettings, 1);
  EXPECT_EQ(app.settings.GmCntrl, 100);
  EXPECT_STREQ(app.texts.Get(TextOptionsCaption), "vortane");
  EXPECT_STREQ(app.texts.Get(TextAboutButton), "vortane");
}

TEST(SettingsTest, SettingsFileReplacesTheDefaults) {
  std::string path =
      WriteIni("settings.txt",
               "[settings]\r\nReg_Path=Software\\Maker\\Show\r\nShowFPS=TRUE\r\nUseDktpSet=yes\r\n"
               "MusicVolume=40\r\nWidth=abc\r\nHeight=0x300\r\nBitCount=24\r\nFSAA=4\r\n"
               "GammControl=150\r\nmain_web_site_url=https://example.org/\r\n");
  SaverApp app;
  app.ReadSettingsFile(path.c_str());
  const SaverSettings& d = app.defaultSettings;
  EXPECT_STREQ(app.registryPath, "Software\\Maker\\Show");
  EXPECT_STREQ(app.webSiteUrl, "https://example.org/");
  EXPECT_EQ(d.ShowFPS, 1);
  // TRUE in capitals switched ShowFPS on above, while yes gives 0 here.
  EXPECT_EQ(d.UseDesktopSettings, 0);
  EXPECT_EQ(d.ExitOnMouseMove, 0);  // a file without the key turns it off
  EXPECT_EQ(d.ShowTime, 0);
  EXPECT_EQ(d.MusicVolume, 40);
  EXPECT_EQ(d.SoundVolume, 100);
  EXPECT_EQ(d.Width, 800);    // not a number: unchanged
  // 0x300 is 3 * 256 = 768.
  EXPECT_EQ(d.Height, 768);   // "%i" reads hexadecimal
  EXPECT_EQ(d.BitCount, 32);  // out of range: unchanged
  EXPECT_EQ(d.FSAA, 4);
  EXPECT_EQ(d.TimerType, 0);
  EXPECT_EQ(d.GmCntrl, 150);
}

// ShowFPS=true stands under another section, so it must not be picked up. The path and the web
// address then come from fallbacks, not from empty strings.
TEST(SettingsTest, SettingsFileWithoutKeysUsesFixedFallbacks) {
  std::string path = WriteIni("settings.txt", "[other]\nShowFPS=true\n");
  SaverApp app;
  app.ReadSettingsFile(path.c_str());
  EXPECT_STREQ(app.registryPath, "Software\\Vortane\\Tessary");
  EXPECT_STREQ(app.webSiteUrl, "https://example.com/");
  EXPECT_EQ(app.defaultSettings.ShowFPS, 0);
}

// Flags are stored as 2 for on and 1 for off; other numbers, such as 0 and 7, leave
// ExitOnMouseMove at its 1. GmCntrl keeps just the low byte: 300 - 256 = 44 is taken, while 256
// becomes 0 and ends as 100, as the too small 5 does. Volumes of 0 and 5000 give 100, a Width with
// the top bit set gives 800, and a BitCount of 8 gives 32.
TEST(SettingsTest, RegistryValuesOverTheDefaults) {
  struct Case {
    const char* name;
    uint32_t stored;  // 0xFFFFFFFF: no value
    // Each row sets one of the two member pointers and leaves the other null, because the numbers
    // are int fields and the flags are BYTE fields.
    int SaverSettings::*number;
    BYTE SaverSettings::*flag;
    int expected;
  } cases[] = {
      {"ShowFPS", 2, nullptr, &SaverSettings::ShowFPS, 1},
      {"ShowFPS", 1, nullptr, &SaverSettings::ShowFPS, 0},
      {"ExitOnMouseMove", 0, nullptr, &SaverSettings::ExitOnMouseMove, 1},
      {"ExitOnMouseMove", 1, nullptr, &SaverSettings::ExitOnMouseMove, 0},
      {"ExitOnMouseMove", 7, nullptr, &SaverSettings::ExitOnMouseMove, 1},
      {"UseDesktopSettings", 0xFFFFFFFF, nullptr, &SaverSettings::UseDesktopSettings, 1},
      {"ShowTime", 2, nullptr, &SaverSettings::ShowTime, 1},
      {"TimerType", 0xFFFFFFFF, &SaverSettings::TimerType, nullptr, 0},
      {"TimerType", 1, &SaverSettings::TimerType, nullptr, 1},
      {"GmCntrl", 300, &SaverSettings::GmCntrl, nullptr, 44},
      {"GmCntrl", 256, &SaverSettings::GmCntrl, nullptr, 100},
      {"GmCntrl", 5, &SaverSettings::GmCntrl, nullptr, 100},
      {"MusicVolume", 0, &SaverSettings::MusicVolume, nullptr, 100},
      {"MusicVolume", 30, &SaverSettings::MusicVolume, nullptr, 30},
      {"MusicVolume", 5000, &SaverSettings::MusicVolume, nullptr, 100},
      {"Width", 1024, &SaverSettings::Width, nullptr, 1024},
      {"Width", 0x80000000u, &SaverSettings::Width, nullptr, 800},
      {"BitCount", 16, &SaverSettings::BitCount, nullptr, 16},
      {"BitCount", 8, &SaverSettings::BitCount, nullptr, 32},
      {"FSAA", 1, &SaverSettings::FSAA, nullptr, 0},
      {"FSAA", 8, &SaverSettings::FSAA, nullptr, 8},
  };
  // Each row gets a registry key of its own, so a row without a stored value cannot find one left
  // by an earlier row.
  int round = 0;
  for (const Case& c : cases) {
    SaverApp app;
    std::string path = "Software\\Test\\Case" + std::to_string(round++);
    snprintf(app.registryPath, sizeof(app.registryPath), "%s", path.c_str());
    if (c.stored != 0xFFFFFFFF) StoreValue(app.registryPath, c.name, c.stored);
    SaverSettings read;
    app.ReadRegistrySettings(read);
    int value = c.number ? read.*c.number : read.*c.flag;
    EXPECT_EQ(value, c.expected) << c.name << " = " << c.stored;
  }
}

// A flag of 1 is stored as 2 and a flag of 0 as 1. The stored numbers are checked first, since a
// writer and reader that shared a wrong encoding would still agree with each other.
TEST(SettingsTest, WrittenSettingsReadBackWithTheBooleanEncoding) {
  SaverApp app;
  SaverSettings written;
  written.ShowFPS = 1;
  written.ExitOnMouseMove = 0;
  written.GmCntrl = 180;
  written.TimerType = 1;
  written.Width = 1024;
  written.SoundVolume = 0;
  app.WriteRegistrySettings(written);
  uint32_t value = 0;
  ASSERT_TRUE(StoredValue(app.registryPath, "ShowFPS", &value));
  EXPECT_EQ(value, 2u);
  ASSERT_TRUE(StoredValue(app.registryPath, "ExitOnMouseMove", &value));
  EXPECT_EQ(value, 1u);
  ASSERT_TRUE(StoredValue(app.registryPath, "SoundVolume", &value));
  EXPECT_EQ(value, 0u);
  SaverSettings read;
  // 55 is neither the stored 0 nor the usual 100, so finding it afterwards shows that the reader
  // left the field alone.
  read.SoundVolume = 55;
  app.ReadRegistrySettings(read);
  EXPECT_EQ(read.ShowFPS, 1);
  EXPECT_EQ(read.ExitOnMouseMove, 0);
  EXPECT_EQ(read.GmCntrl, 180);
  EXPECT_EQ(read.TimerType, 1);
  EXPECT_EQ(read.Width, 1024);
  EXPECT_EQ(read.SoundVolume, 55);  // a stored 0 keeps the value
}

// The registry is kept as .ini files below the config folder. The three ".." parts are dropped and
// the backslashes become folders, so the values land in registry/tmp/evil.ini and not above the
// store.
TEST(SettingsTest, RegistryPathFromDataStaysInsideTheStore) {
  SaverApp app;
  snprintf(app.registryPath, sizeof(app.registryPath), "%s", "..\\..\\..\\tmp\\evil");
  app.WriteRegistrySettings(app.settings);
  // XDG_CONFIG_HOME must be set when the tests run, as a std::string cannot be built from a null
  // pointer.
  std::string config = getenv("XDG_CONFIG_HOME");
  EXPECT_FALSE(test::ReadFile(config + "/tessary/registry/tmp/evil.ini").empty());
}

// Each % in the credits becomes a line break, so A%B% reads as two lines. A text that the file
// lacks still gives a fallback, here "text" for TextGamma.
TEST(DialogTextsTest, TextsFromTheFileWithLineBreaksInTheCredits) {
  std::string path =
      WriteIni("text.txt", "[DIALOG]\r\nOptionsCaption=Show Settings\r\nAboutCredits=A%B%\r\n");
  DialogTexts texts;
  texts.Read(path.c_str());
  EXPECT_STREQ(texts.Get(TextOptionsCaption), "Show Settings");
  EXPECT_STREQ(texts.Get(TextAboutCredits), "A\nB\n");
  EXPECT_STREQ(texts.Get(TextGamma), "text");
  EXPECT_STREQ(DialogTexts::Key(TextClockAnalog), "clck_analog");
}

}  // namespace
