/*
 * Checks the bytes that TextFileWriter leaves on disk: formatted text, an indent before it and
 * each "\n" stored as "\r\n". The tests read the file back after the writer has closed it, by
 * Close or at the end of its scope, because earlier output could still be buffered.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/files/TextFileWriter.h"
#include "tests/support/TestSupport.h"

namespace {

// The parameter is a plain function pointer, so a lambda passed here cannot capture anything.
std::string Written(void (*write)(TextFileWriter&)) {
  std::string path = test::TempFolder() + "/written.xml";
  {
    TextFileWriter writer;
    EXPECT_TRUE(writer.Open(path.c_str()));
    write(writer);
  }
  return test::ReadFile(path);
}

}  // namespace

TEST(TextFileWriter, IndentsTheFirstLineTwoSpacesPerLevel) {
  struct Case {
    int indent;
    const char* expected;
  };
  // Level 3 puts six spaces before the first line and none before the second line of the same
  // call. A negative level acts like 0.
  const Case cases[] = {{0, "<a>\r\n</a>\r\n"}, {3, "      <a>\r\n</a>\r\n"}, {-1, "<a>\r\n</a>\r\n"}};
  for (const Case& c : cases) {
    std::string path = test::TempFolder() + "/indent.xml";
    {
      TextFileWriter writer;
      ASSERT_TRUE(writer.Open(path.c_str()));
      writer.WriteIndented(c.indent, "<%s>\n</%s>\n", "a", "a");
    }
    EXPECT_EQ(test::ReadFile(path), c.expected) << "indent " << c.indent;
  }
}

TEST(TextFileWriter, CutsLongTextAt16380Characters) {
  std::string text =
      Written([](TextFileWriter& writer) { writer.WriteIndented(1, "%s", std::string(20000, 'x').c_str()); });
  // The two indent characters are not part of the 16380 limit.
  EXPECT_EQ(text, "  " + std::string(16380, 'x'));
}

TEST(TextFileWriter, SkipsEveryWriteWithoutAFile) {
  TextFileWriter writer;
  writer.WriteIndented(2, "<%s>\n", "ignored");
  writer.Close();
  EXPECT_EQ(writer.File, nullptr);
  std::string missingFolder = test::TempFolder() + "/no/such/folder/file.xml";
  // Open does not create missing folders, and the write after the failure is skipped.
  EXPECT_FALSE(writer.Open(missingFolder.c_str()));
  writer.WriteIndented(0, "text");
}

TEST(TextFileWriter, CloseEndsTheFileBeforeScopeEnds) {
  std::string path = test::TempFolder() + "/closed.txt";
  TextFileWriter writer;
  ASSERT_TRUE(writer.Open(path.c_str()));
  writer.WriteIndented(0, "line\n");
  writer.Close();
  EXPECT_EQ(writer.File, nullptr);
  writer.WriteIndented(0, "after close\n");
  EXPECT_EQ(test::ReadFile(path), "line\r\n");
}
