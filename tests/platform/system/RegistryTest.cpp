/*
 * Checks the registry calls against the files that hold their data: each key is an .ini file under
 * the configuration folder, with one Name=number line for each value. The tests write through key
 * handles, then read through a new handle or look at the file itself, which ties the API to the
 * layout on disk. OpenKey and Query take the long argument lists out of the tests.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

// A failed creation is recorded but does not end the test, and the caller then gets null.
HKEY OpenKey(const char* path, REGSAM access) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  return key;
}

// The buffer starts as zeros, so value becomes 0, not its earlier content, when the query fails
// without writing.
LONG Query(HKEY key, const char* name, DWORD& value) {
  BYTE data[4] = {0};
  DWORD size = sizeof data;
  DWORD type = REG_NONE;
  LONG result = RegQueryValueExA(key, name, nullptr, &type, data, &size);
  uint32_t number;
  memcpy(&number, data, 4);
  value = number;
  return result;
}

// XDG_CONFIG_HOME must be set, because a string cannot be built from null.
std::string ConfigFolder() { return getenv("XDG_CONFIG_HOME"); }

}  // namespace

TEST(Registry, StoresDwordsPerKeyAndSurvivesReopening) {
  HKEY key = OpenKey("Software\\Vortane\\Tessary", KEY_WRITE);
  uint32_t width = 1024, gamma = 100;
  ASSERT_EQ(RegSetValueExA(key, "Width", 0, REG_DWORD, reinterpret_cast<BYTE*>(&width), 4), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "GmCntrl", 0, REG_DWORD, reinterpret_cast<BYTE*>(&gamma), 4), ERROR_SUCCESS);
  width = 800;
  // Names match in any case, so this replaces the 1024 under Width. The line keeps its first
  // spelling and its place, as the file content below shows.
  ASSERT_EQ(RegSetValueExA(key, "WIDTH", 0, REG_DWORD, reinterpret_cast<BYTE*>(&width), 4), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  HKEY reader = OpenKey("Software\\Vortane\\Tessary", KEY_READ);
  DWORD value = 0;
  EXPECT_EQ(Query(reader, "width", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 800u);
  EXPECT_EQ(Query(reader, "GmCntrl", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 100u);
  EXPECT_EQ(Query(reader, "Height", value), ERROR_FILE_NOT_FOUND);
  uint32_t one = 1;
  // The access asked for at opening is enforced: a KEY_READ handle cannot write.
  EXPECT_EQ(RegSetValueExA(reader, "Width", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4),
            ERROR_ACCESS_DENIED);
  RegCloseKey(reader);
  EXPECT_EQ(test::ReadFile(ConfigFolder() + "/tessary/registry/Software/Vortane/Tessary.ini"),
            "Width=800\nGmCntrl=100\n");
}

TEST(Registry, OpeningForReadingCreatesTheKey) {
  HKEY key = OpenKey("Control Panel\\Desktop", KEY_READ);
  DWORD value = 5;
  EXPECT_EQ(Query(key, "ScreenSaveUsePassword", value), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  struct stat info;
  EXPECT_EQ(stat((ConfigFolder() + "/tessary/registry/Control Panel/Desktop.ini").c_str(), &info), 0);
}

TEST(Registry, KeyPathsNeverLeaveTheStore) {
  struct Case {
    const char* keyPath;
    const char* file;
  };
  // Both kinds of slash separate folders, empty and dot components are dropped, and characters
  // such as * ? $ are removed. A double dot does not cancel the component before it: A*?b\..\C
  // becomes Ab/C, not C.
  const Case cases[] = {
      {"..\\..\\..\\etc\\Evil", "/tessary/registry/etc/Evil.ini"},
      {"Soft/ware\\\\A*?b\\..\\C", "/tessary/registry/Soft/ware/Ab/C.ini"},
      {"\\.\\x$y", "/tessary/registry/xy.ini"},
  };
  for (const Case& c : cases) {
    HKEY key = OpenKey(c.keyPath, KEY_WRITE);
    ASSERT_NE(key, nullptr) << c.keyPath;
    RegCloseKey(key);
    struct stat info;
    EXPECT_EQ(stat((ConfigFolder() + c.file).c_str(), &info), 0) << c.keyPath;
  }
  HKEY key = nullptr;
  // Nothing is left of this path once its dots are dropped, so there is no file to name and the
  // call fails.
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "..\\..", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST(Registry, RefusesWhatItCannotStore) {
  HKEY key = OpenKey("Software\\Vortane\\Tessary", KEY_WRITE);
  uint32_t number = 3;
  const BYTE* data = reinterpret_cast<BYTE*>(&number);
  // An equals sign or a line break in a name would make its Name=number line read back as
  // something else.
  EXPECT_EQ(RegSetValueExA(key, "a=b", 0, REG_DWORD, data, 4), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueExA(key, "line\nbreak", 0, REG_DWORD, data, 4), ERROR_INVALID_PARAMETER);
  // A DWORD must come with its full four bytes, and the next call shows that another type is
  // refused even at that size.
  EXPECT_EQ(RegSetValueExA(key, "Short", 0, REG_DWORD, data, 2), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueExA(key, "Text", 0, 1, data, 4), ERROR_INVALID_PARAMETER);
  BYTE small[2];
  DWORD size = sizeof small;
  RegSetValueExA(key, "Fine", 0, REG_DWORD, data, 4);
  // The buffer is too small, so the call fails but puts the needed size, 4, in place of the 2
  // passed in.
  EXPECT_EQ(RegQueryValueExA(key, "Fine", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  RegCloseKey(key);
}
