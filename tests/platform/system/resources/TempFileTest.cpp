#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(TempFile, TempPathIsTmpdirWithASlash) {
  char path[MAX_PATH];
  DWORD length = GetTempPathA(MAX_PATH, path);
  EXPECT_EQ(std::string(path), test::TempFolder() + "/");
  EXPECT_EQ(length, strlen(path));
  char small[4] = "abc";
  EXPECT_EQ(GetTempPathA(sizeof small, small), length + 1);
  EXPECT_STREQ(small, "abc");
}

TEST(TempFile, WritesAPrivateFileNamedFromThePrefix) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  struct Case {
    const char* prefix;
    const char* start;
  } cases[] = {{"saver_cfg", "sav"}, {"dialog_text", "dia"}, {"scene", "sce"}, {"bas", "bas"}, {"", ""}};
  for (const Case& c : cases) {
    char name[MAX_PATH];
    ASSERT_TRUE(WriteTempFile(folder, c.prefix, "bytes\0x", 7, name, sizeof name)) << c.prefix;
    std::string file = name;
    EXPECT_EQ(file.compare(0, strlen(folder) + strlen(c.start), std::string(folder) + c.start), 0) << file;
    EXPECT_EQ(test::ReadFile(file), std::string("bytes\0x", 7));
    struct stat info;
    ASSERT_EQ(stat(name, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(DeleteFileA(name));
    EXPECT_NE(stat(name, &info), 0);
  }
}

TEST(TempFile, EveryNameIsNew) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  char first[MAX_PATH];
  char second[MAX_PATH];
  ASSERT_TRUE(WriteTempFile(folder, "scene", "a", 1, first, sizeof first));
  ASSERT_TRUE(WriteTempFile(folder, "scene", "b", 1, second, sizeof second));
  EXPECT_STRNE(first, second);
  EXPECT_EQ(test::ReadFile(first), "a");
}

TEST(TempFile, FailuresLeaveNothing) {
  char name[MAX_PATH] = "untouched";
  std::string missing = test::TempFolder() + "/no/such/folder/";
  EXPECT_FALSE(WriteTempFile(missing.c_str(), "sce", "a", 1, name, sizeof name));
  char tiny[8] = "kept";
  EXPECT_FALSE(WriteTempFile(test::TempFolder().c_str(), "sce", "a", 1, tiny, sizeof tiny));
  EXPECT_STREQ(tiny, "kept");
  EXPECT_FALSE(DeleteFileA((test::TempFolder() + "/absent").c_str()));
}

TEST(Clipboard, WithoutADisplayReadsEmptyAndWritesFail) {
  char text[16] = "stale";
  EXPECT_FALSE(ReadClipboardText(text, sizeof text));
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(WriteClipboardText("text"));
}

TEST(Process, ReportsTheExitStatus) {
  const char* succeeds[] = {"true", nullptr};
  const char* fails[] = {"sh", "-c", "exit 3", nullptr};
  const char* missing[] = {"no-such-program-here", nullptr};
  EXPECT_EQ(RunProcess(succeeds), 0);
  EXPECT_EQ(RunProcess(fails), 3);
  EXPECT_EQ(RunProcess(missing), -1);
}

}  // namespace
