#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

TEST(TextFile, WritesCrLfAndReadsBack) {
  std::string path = test::TempFolder() + "/log.txt";
  FILE* file = OpenTextFile(path.c_str(), "w+");
  ASSERT_NE(file, nullptr);
  fprintf(file, "Log started\n\n%s\n", "line");
  fclose(file);
  EXPECT_EQ(test::ReadFile(path), "Log started\r\n\r\nline\r\n");
  FILE* reader = OpenTextFile(path.c_str(), "rt");
  ASSERT_NE(reader, nullptr);
  char line[32];
  ASSERT_NE(fgets(line, sizeof line, reader), nullptr);
  EXPECT_STREQ(line, "Log started\r\n");
  fclose(reader);
}

TEST(TextFile, BackSlashNamesFindFilesInAnyCase) {
  std::string folder = test::TempFolder() + "/Data/Editor";
  ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
  test::WriteFile(folder + "/Brushes.txt", "x");
  std::string windowsName = test::TempFolder() + "\\data\\EDITOR\\brushes.TXT";
  EXPECT_EQ(ResolvePath(windowsName.c_str()), folder + "/Brushes.txt");
  std::string missing = test::TempFolder() + "\\data\\new.txt";
  EXPECT_EQ(ResolvePath(missing.c_str()), test::TempFolder() + "/Data/new.txt");
}

// Components that exist as written are kept, whatever lies below them; the
// others are matched in any case, and what matches nothing stays as given.
TEST(TextFile, ResolvingKeepsWhatExistsAndFoldsTheRest) {
  const std::string root = test::TempFolder();
  ASSERT_EQ(system(("mkdir -p '" + root + "/Data/Editor/Deep/er'").c_str()), 0);
  test::WriteFile(root + "/Data/Editor/Brushes.txt", "x");
  struct Case {
    const char* given;
    const char* resolved;
  } cases[] = {
      {"/Data/Editor/brushes.TXT", "/Data/Editor/Brushes.txt"},
      {"/Data/Editor/Deep/er/new.txt", "/Data/Editor/Deep/er/new.txt"},
      {"/Data/Editor/DEEP/ER/new.txt", "/Data/Editor/Deep/er/new.txt"},
      {"\\data\\editor\\..\\EDITOR\\brushes.txt", "/Data/Editor/../Editor/Brushes.txt"},
      {"/Data/none/deeper/x.txt", "/Data/none/deeper/x.txt"},
      {"/Data/Editor/Brushes.txt/x", "/Data/Editor/Brushes.txt/x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolvePath((root + c.given).c_str()), root + c.resolved) << c.given;
  }
}

// A process whose locale writes "1,5" must still write and read "1.5".
TEST(Locale, NumbersUseThePointWhateverTheEnvironment) {
  std::string locales = test::TempFolder() + "/locales";
  std::string make =
      "mkdir -p " + locales + " && localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE here";
  setenv("LOCPATH", locales.c_str(), 1);
  ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  char text[32];
  snprintf(text, sizeof text, "%f", 1.5);
  ASSERT_STREQ(text, "1,500000") << "the German locale should use a comma";
  UseCNumericLocale();
  snprintf(text, sizeof text, "%f", 1.5);
  EXPECT_STREQ(text, "1.500000");
  EXPECT_DOUBLE_EQ(atof("2.25"), 2.25);
  setlocale(LC_ALL, "C");
}
