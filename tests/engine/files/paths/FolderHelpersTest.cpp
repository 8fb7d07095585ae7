/*
 * Runs the copy and delete helpers on real folders, files and symbolic links and checks what is
 * left on disk. SetUp runs before each test, records the working folder and puts
 * Data/Meshes/arrow.EMD in it; the tests then reach that tree by relative or absolute path. Three
 * tests also build a folder under test::TempFolder() as data outside the working folder, which a
 * delete must leave alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files/FolderHelpers.h"
#include "tests/support/TestSupport.h"

namespace {

// lstat examines the link itself, so a link whose target is gone still counts as existing; stat
// would report it as missing.
bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// Each test works in the launcher's private working folder.
class FolderHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    work_ = buffer;
    // The results of mkdir are ignored, so a folder that already exists is simply used again.
    mkdir("Data", 0700);
    mkdir("Data/Meshes", 0700);
    test::WriteFile("Data/Meshes/arrow.EMD", "mesh");
  }
  std::string work_;
};

TEST_F(FolderHelpersTest, CopyCreatesEveryFolderLevel) {
  ASSERT_TRUE(CopyFileCreatingFolders("arrow.EMD", "Data\\Meshes\\", "arrow.EMD", "out\\Data\\Meshes\\"));
  EXPECT_EQ(test::ReadFile("out/Data/Meshes/arrow.EMD"), "mesh");
  // Changing the source and copying again shows that an existing destination is replaced. The
  // second call also uses forward slashes where the first used backslashes.
  test::WriteFile("Data/Meshes/arrow.EMD", "newer");
  ASSERT_TRUE(CopyFileCreatingFolders("arrow.EMD", "Data/Meshes/", "arrow.EMD", "out/Data/Meshes/"));
  EXPECT_EQ(test::ReadFile("out/Data/Meshes/arrow.EMD"), "newer");
}

TEST_F(FolderHelpersTest, CopyRefusesParentComponentsAndMissingSources) {
  // Three rows place ".." in the destination folder, the destination name and the source folder.
  // The last row has acceptable paths but no source file.
  struct Case {
    const char* sourceName;
    const char* sourceFolder;
    const char* destinationName;
    const char* destinationFolder;
  } cases[] = {
      {"arrow.EMD", "Data\\Meshes\\", "arrow.EMD", "..\\escape\\"},
      {"arrow.EMD", "Data\\Meshes\\", "..", "out\\"},
      {"arrow.EMD", "..\\Data\\Meshes\\", "arrow.EMD", "out\\"},
      {"missing.EMD", "Data\\Meshes\\", "arrow.EMD", "out\\"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(
        CopyFileCreatingFolders(c.sourceName, c.sourceFolder, c.destinationName, c.destinationFolder))
        << c.sourceFolder << c.sourceName << " -> " << c.destinationFolder << c.destinationName;
  }
  EXPECT_FALSE(Exists("../escape"));
}

TEST_F(FolderHelpersTest, DeleteRemovesTheTreeButNeverFollowsLinks) {
  std::string outside = test::TempFolder() + "/outside";
  mkdir(outside.c_str(), 0700);
  test::WriteFile(outside + "/keep.txt", "keep");
  mkdir("Data/Meshes/deep", 0700);
  test::WriteFile("Data/Meshes/deep/x", "x");
  // The tree now holds a link to a folder and a link to a file. A delete that descended into the
  // first would remove keep.txt outside.
  ASSERT_EQ(symlink(outside.c_str(), "Data/Meshes/link"), 0);
  ASSERT_EQ(symlink((outside + "/keep.txt").c_str(), "Data/file-link"), 0);
  ASSERT_TRUE(DeleteFolderTree((work_ + "\\Data").c_str()));
  EXPECT_FALSE(Exists("Data"));
  EXPECT_EQ(test::ReadFile(outside + "/keep.txt"), "keep");
}

TEST_F(FolderHelpersTest, DeleteRefusesDangerousPaths) {
  std::string outside = test::TempFolder() + "/outside";
  mkdir(outside.c_str(), 0700);
  ASSERT_EQ(symlink(outside.c_str(), "escape"), 0);
  mkdir((outside + "/inner").c_str(), 0700);
  // "Data/.." looks like a subfolder but resolves to the working folder itself, and "escape/inner"
  // looks local but passes through a link to the outside.
  std::string cases[] = {"",
                         "/",
                         work_,
                         work_ + "/",
                         ".",
                         "Data/..",
                         work_ + "\\Data\\..\\..",
                         outside,
                         "escape/inner",
                         work_ + "/missing"};
  for (const std::string& path : cases) EXPECT_FALSE(DeleteFolderTree(path.c_str())) << "'" << path << "'";
  EXPECT_TRUE(Exists("Data/Meshes/arrow.EMD"));
  EXPECT_TRUE(Exists(outside + "/inner"));
  EXPECT_FALSE(DeleteFolderTree(nullptr));
}

TEST_F(FolderHelpersTest, DeleteOfALinkRemovesOnlyTheLink) {
  std::string outside = test::TempFolder() + "/outside";
  mkdir(outside.c_str(), 0700);
  test::WriteFile(outside + "/keep.txt", "keep");
  ASSERT_EQ(symlink(outside.c_str(), "linked"), 0);
  // A link as the last component is accepted, unlike "escape/inner", where the link lies in the
  // middle of the path.
  EXPECT_TRUE(DeleteFolderTree("linked"));
  EXPECT_FALSE(Exists("linked"));
  EXPECT_EQ(test::ReadFile(outside + "/keep.txt"), "keep");
}

}  // namespace
