/*
 * Reads strings and integers from a small INI file, with a default for what is absent.
 */
#include <gtest/gtest.h>

#include "engine/files/IniHelpers.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(IniHelpers, ReadsValuesOrDefaults) {
  std::string file = test::TempFolder() + "/video.ini";
  test::WriteFile(file, "[Video]\r\nWidth = 1024\r\nName=Adapter one\r\nEmpty=\r\n");
  const char* first = ReadIniString(file.c_str(), "none", "Video", "Name");
  EXPECT_STREQ(first, "Adapter one");
  const char* second = ReadIniString(file.c_str(), "none", "video", "missing");
  // Both calls return the same buffer, so the second read overwrites the first result; use or copy
  // a value before reading another.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(second, "none");
  EXPECT_STREQ(ReadIniString(file.c_str(), "none", "Video", "Empty"), "");
  EXPECT_STREQ(ReadIniString((file + ".absent").c_str(), "none", "Video", "Name"), "none");
  EXPECT_EQ(ReadIniInt(file.c_str(), 7, "Video", "Width"), 1024);
  EXPECT_EQ(ReadIniInt(file.c_str(), 7, "Video", "Height"), 7);
  // The key exists, so text without digits gives 0, not the default 7.
  EXPECT_EQ(ReadIniInt(file.c_str(), 7, "Video", "Name"), 0);
}

}  // namespace
