/*
 * Checks that ReplacementFile gathers new content beside the old file and puts it in place only at
 * Commit. Each test builds an object on a path in the fixture's folder, appends to it, and commits
 * it or lets it go out of scope. Afterwards the content of the target and the number of names in
 * the folder show whether the change happened as a whole and left nothing over.
 */
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/system/ReplacementFile.h"
#include "tests/support/TestSupport.h"

namespace {

// The names in the test's folder, so a left-over temporary shows.
int EntryCount(const std::string& folder) {
  // A folder that cannot be opened counts as 0.
  int count = 0;
  DIR* dir = opendir(folder.c_str());
  while (dirent* entry = dir ? readdir(dir) : nullptr) count += entry->d_name[0] != '.';
  if (dir) closedir(dir);
  return count;
}

class ReplacementFileTest : public ::testing::Test {
 protected:
  // Leaves two names, target and source. The mode 0751 differs from the 0600 the tests pass to
  // ReplacementFile, so a kept mode can be told from a new one; chmod sets it because the umask
  // does not affect chmod.
  void SetUp() override {
    folder_ = test::TempFolder() + "/replace";
    mkdir(folder_.c_str(), 0700);
    path_ = folder_ + "/target";
    source_ = folder_ + "/source";
    test::WriteFile(path_, "old content");
    chmod(path_.c_str(), 0751);
    test::WriteFile(source_, "0123456789");
  }
  std::string folder_, path_, source_;
};

// Memory, another file's range and a late header all land in order; the
// replaced file keeps its mode.
TEST_F(ReplacementFileTest, CommitReplacesTheFileWithEveryPieceInOrder) {
  int source = open(source_.c_str(), O_RDONLY);
  ASSERT_GE(source, 0);
  {
    ReplacementFile file(path_, 0600);
    // The pieces are "[..]", five bytes of the source from offset 2 ("23456") and "!", 10 bytes
    // together. WriteAt then turns the two dots into "hd" and adds nothing to the size.
    ASSERT_TRUE(file.Append("[..]", 4));
    ASSERT_TRUE(file.AppendFrom(source, 2, 5));
    ASSERT_TRUE(file.Append("!", 1));
    ASSERT_TRUE(file.WriteAt(1, "hd", 2));
    EXPECT_EQ(file.Size(), 10u);
    // Until Commit, readers of the path still see the old file.
    EXPECT_EQ(test::ReadFile(path_), "old content");
    ASSERT_TRUE(file.Commit(true));
  }
  close(source);
  EXPECT_EQ(test::ReadFile(path_), "[hd]23456!");
  struct stat info;
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0751u);
  EXPECT_EQ(EntryCount(folder_), 2);
}

// Durable or not, the new content replaces the file itself (a link at the
// path is replaced, not followed) and no temporary is left; a folder at the
// path is never replaced.
TEST_F(ReplacementFileTest, CommitReplacesWhateverFileStandsAtThePath) {
  const std::string link = folder_ + "/link";
  ASSERT_EQ(symlink(source_.c_str(), link.c_str()), 0);
  const std::string inner = folder_ + "/inner";
  mkdir(inner.c_str(), 0700);
  struct Case {
    std::string path;
    bool durable;
    bool replaced;
  } cases[] = {
      {path_, false, true},  {path_, true, true},  {link, false, true},
      {inner, false, false}, {inner, true, false}, {folder_ + "/new", false, true},
  };
  for (const Case& c : cases) {
    ReplacementFile file(c.path, 0600);
    ASSERT_TRUE(file.Append("replaced", 8));
    EXPECT_EQ(file.Commit(c.durable), c.replaced) << c.path << " durable " << c.durable;
    struct stat info;
    // lstat looks at the name itself, so a link still standing there would not pass as a regular
    // file.
    ASSERT_EQ(lstat(c.path.c_str(), &info), 0) << c.path;
    EXPECT_EQ(S_ISREG(info.st_mode), c.replaced) << c.path;
    if (c.replaced) {
      EXPECT_EQ(test::ReadFile(c.path), "replaced") << c.path;
    }
  }
  EXPECT_EQ(test::ReadFile(source_), "0123456789");
  // The five are target, source, link, inner and new.
  EXPECT_EQ(EntryCount(folder_), 5);
}

TEST_F(ReplacementFileTest, AFailureOrNoCommitKeepsTheOldFileAndLeavesNoTemporary) {
  int source = open(source_.c_str(), O_RDONLY);
  ASSERT_GE(source, 0);
  {
    // Leaving the scope without Commit discards the new content.
    ReplacementFile file(path_, 0600);
    ASSERT_TRUE(file.Append("new", 3));
  }
  {
    ReplacementFile file(path_, 0600);
    // The source has 10 bytes, so only 6 follow offset 4 and the 100 asked for cannot be had. The
    // failure sticks: later appends and the commit fail too.
    EXPECT_FALSE(file.AppendFrom(source, 4, 100));
    EXPECT_FALSE(file.Good());
    EXPECT_FALSE(file.Append("more", 4));
    EXPECT_FALSE(file.Commit(false));
  }
  close(source);
  {
    // The parent folder does not exist, so the object is unusable from construction on, and Commit
    // reports that as well.
    ReplacementFile file(folder_ + "/absent/target", 0600);
    EXPECT_FALSE(file.Good());
    EXPECT_FALSE(file.Commit(false));
  }
  EXPECT_EQ(test::ReadFile(path_), "old content");
  EXPECT_EQ(EntryCount(folder_), 2);
}

}  // namespace
