/*
 * Checks the temporary path, file deletion, clipboard and process calls by their results and by
 * what they leave in the caller's buffer.
 */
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
  // Four bytes cannot hold the path, so the call returns the size needed with the terminating
  // zero, one above the length, and leaves the buffer as it was.
  EXPECT_EQ(GetTempPathA(sizeof small, small), length + 1);
  EXPECT_STREQ(small, "abc");
}

TEST(TempFile, DeletingAnAbsentFileFails) {
  EXPECT_FALSE(DeleteFileA((test::TempFolder() + "/absent").c_str()));
}

TEST(Clipboard, WithoutADisplayReadsEmptyAndWritesFail) {
  // The old text shows that a failed read still empties the buffer.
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
