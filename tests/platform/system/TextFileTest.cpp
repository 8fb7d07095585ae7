#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

// A folder with a file elsewhere and links to it and to a name that is not there.
class PlantedLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::TempFolder() + "/work";
    elsewhere_ = test::TempFolder() + "/elsewhere";
    ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(elsewhere_.c_str(), 0700), 0);
    test::WriteFile(elsewhere_ + "/kept.txt", "not ours");
    ASSERT_EQ(symlink((elsewhere_ + "/kept.txt").c_str(), (folder_ + "/link.txt").c_str()), 0);
    ASSERT_EQ(symlink((elsewhere_ + "/made.txt").c_str(), (folder_ + "/dangling.txt").c_str()), 0);
  }
  bool IsLink(const std::string& name) const {
    struct stat info;
    return lstat((folder_ + "/" + name).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  }
  // The names in the folder, so a left-over temporary shows.
  int EntryCount() const {
    int count = 0;
    DIR* dir = opendir(folder_.c_str());
    while (dirent* entry = dir ? readdir(dir) : nullptr) {
      const std::string name = entry->d_name;
      count += name != "." && name != "..";
    }
    if (dir) closedir(dir);
    return count;
  }
  void ExpectElsewhereUntouched() const {
    EXPECT_EQ(test::ReadFile(elsewhere_ + "/kept.txt"), "not ours");
    EXPECT_NE(access((elsewhere_ + "/made.txt").c_str(), F_OK), 0);
  }
  std::string folder_, elsewhere_;
};

}  // namespace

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

// A fixed-name write (a log) fails at a link instead of writing where it leads.
TEST_F(PlantedLinks, WritingATextFileNeverFollowsALinkAtItsName) {
  for (const char* mode : {"w", "w+", "a", "wt", "r+"}) {
    for (const char* name : {"link.txt", "dangling.txt"}) {
      FILE* file = OpenTextFile((folder_ + "/" + name).c_str(), mode);
      EXPECT_EQ(file, nullptr) << mode << " " << name;
      if (file) fclose(file);
      EXPECT_TRUE(IsLink(name)) << name;
    }
  }
  ExpectElsewhereUntouched();
  FILE* reader = OpenTextFile((folder_ + "/link.txt").c_str(), "r");
  ASSERT_NE(reader, nullptr);
  fclose(reader);
}

// A replacement takes the place of whatever stands at the name, a link too,
// only when it is closed, and leaves nothing else behind.
TEST_F(PlantedLinks, AReplacementReplacesTheLinkNotWhereItLeads) {
  test::WriteFile(folder_ + "/plain.txt", "old");
  for (const char* name : {"link.txt", "dangling.txt", "plain.txt", "new.txt"}) {
    const std::string path = folder_ + "/" + name;
    FILE* file = OpenReplacementTextFile(path.c_str());
    ASSERT_NE(file, nullptr) << name;
    fprintf(file, "first\n%s\n", name);
    EXPECT_EQ(EntryCount(), 4) << "the temporary of " << name;
    EXPECT_EQ(fclose(file), 0) << name;
    EXPECT_FALSE(IsLink(name)) << name;
    EXPECT_EQ(test::ReadFile(path), std::string("first\r\n") + name + "\r\n");
  }
  EXPECT_EQ(EntryCount(), 4);
  ExpectElsewhereUntouched();
  EXPECT_EQ(OpenReplacementTextFile((folder_ + "/no/such/folder.txt").c_str()), nullptr);
}

// A write that fails (the disk fills up) shows at fclose and keeps the old file.
TEST_F(PlantedLinks, AFailedReplacementKeepsTheOldFile) {
  const std::string path = folder_ + "/plain.txt";
  test::WriteFile(path, "old");
  signal(SIGXFSZ, SIG_IGN);
  rlimit previous;
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 1000;
  FILE* file = OpenReplacementTextFile(path.c_str());
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  for (int i = 0; i < 1000; ++i) fprintf(file, "line %i\n", i);
  int closed = fclose(file);
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_NE(closed, 0);
  EXPECT_EQ(test::ReadFile(path), "old");
  EXPECT_EQ(EntryCount(), 3);
}
