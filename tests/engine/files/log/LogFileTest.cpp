/*
 * Writes logs through LogFile and compares the resulting files byte for byte, including the CRLF
 * line ends. The cases cover the order of Open, Write and Close, a disabled log, a failed open and
 * an overlong line. Message boxes are recorded by test::MessageBoxLog, so a warning can be
 * counted.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/files/LogFile.h"
#include "tests/support/TestSupport.h"

namespace {

std::string LogPath() { return test::TempFolder() + "/Saver_Log.txt"; }

}  // namespace

TEST(LogFile, HoldsTheStartLinesTheWrittenLinesAndTheEndLineInCrLf) {
  test::WriteFile(LogPath(), "an older log that is replaced\n");
  LogFile log;
  // Lines written before Open or after Close are dropped, not queued, and the second Close adds no
  // second end line.
  log.Write("before open %i", 1);
  log.Open(LogPath().c_str());
  log.Write("Adapter %i: %s", 0, "llvmpipe");
  log.Write("gamma %f", 1.5);
  log.Close();
  log.Write("after close");
  log.Close();
  EXPECT_EQ(test::ReadFile(LogPath()),
            "Log started\r\n\r\nAdapter 0: llvmpipe\r\ngamma 1.500000\r\nLog finished\r\n");
  EXPECT_FALSE(log.IsOpen);
}

TEST(LogFile, DisabledLogCreatesNoFileAtAll) {
  test::MessageBoxLog boxes;
  LogFile log;
  log.Enabled = false;
  log.Open(LogPath().c_str());
  log.Write("line");
  log.Close();
  EXPECT_NE(access(LogPath().c_str(), F_OK), 0);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(LogFile, AFailedOpenWarnsOnceAndLaterCallsWriteNothing) {
  test::MessageBoxLog boxes;
  LogFile log;
  // The parent folders do not exist, so the file cannot be created.
  std::string path = test::TempFolder() + "/missing/folder/Config_Log.txt";
  log.Open(path.c_str());
  log.Write("line");
  log.Close();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Warning");
  EXPECT_EQ(boxes.Boxes()[0].caption, "Cant create log  file");
  EXPECT_EQ(boxes.Boxes()[0].type, MB_OK);
  EXPECT_FALSE(log.IsOpen);
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(LogFile, CutsALongLineAt16380Characters) {
  LogFile log;
  log.Open(LogPath().c_str());
  // The limit applies to the text alone; the line end is still added after the 16380th character.
  log.Write("%s", std::string(20000, 'x').c_str());
  log.Close();
  EXPECT_EQ(test::ReadFile(LogPath()),
            "Log started\r\n\r\n" + std::string(16380, 'x') + "\r\nLog finished\r\n");
}

// A second Open starts the new file and still finishes the first one's lines.
TEST(LogFile, OpeningAgainKeepsTheFirstFileWhole) {
  std::string second = test::TempFolder() + "/Config_Log.txt";
  LogFile log;
  log.Open(LogPath().c_str());
  log.Write("first");
  log.Open(second.c_str());
  log.Write("second");
  log.Close();
  // The first file gets no end line, since only Close writes it and the second Open came before
  // that.
  EXPECT_EQ(test::ReadFile(LogPath()), "Log started\r\n\r\nfirst\r\n");
  EXPECT_EQ(test::ReadFile(second), "Log started\r\n\r\nsecond\r\nLog finished\r\n");
}

TEST(LogFile, TheProcessLogStartsEnabledAndClosed) {
  EXPECT_TRUE(g_Log.Enabled);
  EXPECT_FALSE(g_Log.IsOpen);
  EXPECT_EQ(g_Log.File, nullptr);
}
