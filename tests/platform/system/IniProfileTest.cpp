/*
 * Checks the profile readers against files written for each test: section and key lookup, the
 * trimming of values, number parsing, defaults and file names in Windows form. The tests pass the
 * path with each call and share no open profile. Defaults are chosen to differ from the stored
 * values, so a result shows whether the file or the default supplied it.
 */
#include <gtest/gtest.h>

#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

// The path is the same at each call, so a test has one such profile at a time.
std::string WriteIni(const std::string& text) {
  std::string path = test::TempFolder() + "/profile.ini";
  test::WriteFile(path, text);
  return path;
}

}  // namespace

TEST(IniProfile, ReadsStringsWithWindowsRules) {
  // The first of two sections with the same name wins, so Late under the second [settings] is not
  // found. Blanks around keys and values go, but those inside quotes stay, and a value may itself
  // contain an equals sign.
  std::string path = WriteIni(
      "; a comment\r\n"
      "[Other]\r\n"
      "Name=wrong\r\n"
      "[SETTINGS]\r\n"
      "  Name  =  Tessary saver  \r\n"
      "Empty=\r\n"
      "Quoted=\"  padded  \"\r\n"
      "Url=http://example.org/a=b\r\n"
      "[settings]\r\n"
      "Late=second section\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"settings", "name", "Tessary saver"},
      {"Settings", "EMPTY", ""},
      {"settings", "Quoted", "  padded  "},
      {"settings", "Url", "http://example.org/a=b"},
      {"settings", "Missing", "fallback"},
      {"Nowhere", "Name", "fallback"},
      {"settings", "Late", "fallback"},
  };
  for (const Case& c : cases) {
    // The preset text shows that an empty value is really written to the buffer.
    char buffer[64] = "untouched";
    DWORD length = GetPrivateProfileStringA(c.section, c.key, "fallback", buffer, sizeof buffer, path.c_str());
    EXPECT_STREQ(buffer, c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(length, strlen(c.expected));
  }
}

TEST(IniProfile, MissingFileGivesDefaultAndLongValuesAreCut) {
  char buffer[8];
  // Eight bytes hold seven characters and the terminator, so "default value" becomes "default".
  GetPrivateProfileStringA("a", "b", "default value", buffer, sizeof buffer, "/nonexistent/x.ini");
  EXPECT_STREQ(buffer, "default");
  GetPrivateProfileStringA("a", "b", nullptr, buffer, sizeof buffer, "/nonexistent/x.ini");
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetPrivateProfileIntA("a", "b", 77, "/nonexistent/x.ini"), 77u);
}

TEST(IniProfile, ReadsIntegersLikeWindows) {
  std::string path = WriteIni(
      "[n]\nplain=42\nsigned=-7\nspaced= 15 \ntrailing=12px\nword=abc\nempty=\nfloat=3.9\n");
  struct Case {
    const char* key;
    int expected;
  };
  // Text that does not start with a number counts as 0, but an empty value gives the default 5,
  // just as an absent key does. Parsing stops at the first character that is no digit: 12px gives
  // 12 and 3.9 gives 3.
  const Case cases[] = {{"plain", 42}, {"signed", -7}, {"spaced", 15}, {"trailing", 12},
                        {"word", 0},   {"empty", 5},   {"float", 3},   {"absent", 5}};
  for (const Case& c : cases) {
    // The result is unsigned, so the cast is needed to get -7 back.
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("N", c.key, 5, path.c_str())), c.expected) << c.key;
  }
}

TEST(IniProfile, ResolvesWindowsNamesWithoutRegardToCase) {
  std::string folder = test::TempFolder() + "/Data";
  ASSERT_EQ(system(("mkdir -p " + folder + "/Cfg").c_str()), 0);
  test::WriteFile(folder + "/Cfg/Settings.TXT", "[settings]\nReg_Path=Software\\Test\n");
  char buffer[64];
  std::string windowsName = test::TempFolder() + "/data\\cfg\\settings.txt";
  GetPrivateProfileStringA("settings", "Reg_Path", "", buffer, sizeof buffer, windowsName.c_str());
  EXPECT_STREQ(buffer, "Software\\Test");
}
