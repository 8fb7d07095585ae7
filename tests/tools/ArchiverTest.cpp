/*
 * Runs the archiver as a separate process on a small folder tree, then checks its exit status, the
 * archive it wrote and what became of the source files. SetUp lays out the tree, with two links
 * that lead out of it. Archive starts the tool, and the results are mostly read back through
 * MediaArchive, the engine's own reader; one test has bsdtar unpack them instead.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/files/MediaArchive.h"
#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

// lstat looks at a link itself, so a link counts as existing even when its target is gone.
bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

int Archive(const std::vector<std::string>& arguments) {
  // The pointers borrow the caller's strings, which outlive the run, and the closing null marks
  // the end of the list.
  std::vector<const char*> argv = {ARCHIVER_PATH};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return RunProcess(argv.data());
}

std::vector<std::string> ListedNames(const std::string& archive) {
  std::string bytes = test::ReadFile(archive);
  MemoryBlock block;
  // The block points into bytes without owning them, so the string has to live until the listing
  // is done.
  block.data = reinterpret_cast<const unsigned char*>(bytes.data());
  block.size = static_cast<uint32_t>(bytes.size());
  ArchiveEntryInfo* first = nullptr;
  MediaArchive::ListEntries(&block, &first);
  std::vector<std::string> names;
  for (ArchiveEntryInfo* info = first; info; info = info->next) names.push_back(info->name);
  MediaArchive::FreeEntryList(first);
  return names;
}

class ArchiverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test::TempFolder() + "/export";
    data_ = root_ + "/Data";
    outside_ = test::TempFolder() + "/outside";
    // mkdir makes one level at a time, so parents stand before their children here.
    for (const std::string& folder : {root_, data_, data_ + "/cfg", data_ + "/Empty", outside_}) {
      mkdir(folder.c_str(), 0700);
    }
    test::WriteFile(data_ + "/Scene.xml", "<scene/>");
    test::WriteFile(data_ + "/cfg/settings.txt", "[settings]\r\n");
    test::WriteFile(outside_ + "/secret.txt", "keep");
    // An archiver that followed these links would list extra names, and one that deleted through
    // them would lose secret.txt.
    symlink(outside_.c_str(), (data_ + "/link").c_str());
    symlink((outside_ + "/secret.txt").c_str(), (data_ + "/file-link").c_str());
  }
  std::string root_;
  std::string data_;
  std::string outside_;
};

// The first path names the archive, which gets ".rar" added, and the second the folder to pack.
// The links are not packed, so -d leaves them in place, and with them the folder that holds them.
TEST_F(ArchiverTest, PacksFromTheFolderNameOnAndDeletesWhatItPacked) {
  ASSERT_EQ(Archive({"a", "-d", "-r", "-ep1", data_, data_}), 0);
  // Order counts in this comparison: "Scene.xml" comes before "cfg" because capitals precede small
  // letters in ASCII.
  EXPECT_EQ(ListedNames(data_ + ".rar"), (std::vector<std::string>{"Data", "Data\\Empty", "Data\\Scene.xml",
                                                                   "Data\\cfg", "Data\\cfg\\settings.txt"}));
  EXPECT_FALSE(Exists(data_ + "/Scene.xml"));
  EXPECT_FALSE(Exists(data_ + "/cfg"));
  EXPECT_TRUE(Exists(data_ + "/link"));
  EXPECT_EQ(test::ReadFile(outside_ + "/secret.txt"), "keep");
}

// A second reader shows that the archive does not merely suit the engine's own code. Without -d
// the sources stay, and the empty folder must come back as a folder.
TEST_F(ArchiverTest, BsdtarExtractsTheArchive) {
  ASSERT_EQ(Archive({"a", "-r", "-ep1", data_, data_}), 0);
  EXPECT_TRUE(Exists(data_ + "/Scene.xml"));
  std::string out = test::TempFolder() + "/out";
  mkdir(out.c_str(), 0700);
  std::string archive = data_ + ".rar";
  const char* argv[] = {"bsdtar", "-x", "-f", archive.c_str(), "-C", out.c_str(), nullptr};
  ASSERT_EQ(RunProcess(argv), 0);
  EXPECT_EQ(test::ReadFile(out + "/Data/Scene.xml"), "<scene/>");
  EXPECT_EQ(test::ReadFile(out + "/Data/cfg/settings.txt"), "[settings]\r\n");
  struct stat info;
  ASSERT_EQ(stat((out + "/Data/Empty").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// Files larger than one read, and an empty one, stream in whole with their CRC.
TEST_F(ArchiverTest, EveryFileComesBackWholeWhateverItsSize) {
  // The 307217 bytes are an odd number, so reads of any even size end on a partial one. i * 131
  // alone would repeat every 256 bytes; i >> 9 adds one more for each 512, so byte 512 is 1 where
  // byte 0 is 0, and a repeated or misplaced block shows up.
  std::string large(300 * 1024 + 17, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 + (i >> 9));
  test::WriteFile(data_ + "/cfg/large.bin", large);
  test::WriteFile(data_ + "/cfg/empty.txt", "");
  ASSERT_EQ(Archive({"a", "-r", "-ep1", data_, data_}), 0);
  std::string bytes = test::ReadFile(data_ + ".rar");
  MemoryBlock block;
  block.data = reinterpret_cast<const unsigned char*>(bytes.data());
  block.size = static_cast<uint32_t>(bytes.size());
  struct Case {
    const char* entry;
    std::string expected;
  } cases[] = {
      {"Data\\cfg\\large.bin", large}, {"Data\\cfg\\empty.txt", ""}, {"Data\\Scene.xml", "<scene/>"}};
  for (const Case& c : cases) {
    unsigned char* unpacked = nullptr;
    unsigned int size = 0;
    ASSERT_TRUE(MediaArchive::ExtractEntry(&unpacked, &size, c.entry, &block, "")) << c.entry;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(unpacked), size), c.expected) << c.entry;
    free(unpacked);
  }
}

// Backslashes and the wrong case must still find the folder, and both the archive's file name and
// its first entry take the spelling on disk.
TEST_F(ArchiverTest, TakesWindowsStylePaths) {
  std::string windows = root_ + "\\DATA";
  ASSERT_EQ(Archive({"a", "-r", "-ep1", windows, windows}), 0);
  EXPECT_EQ(ListedNames(data_ + ".rar").front(), "Data");
}

// Here the archive is named with its ".rar". Without -r the subfolders get no entries either, not
// even as empty folders.
TEST_F(ArchiverTest, WithoutRecursionOnlyTheTopFilesArePacked) {
  ASSERT_EQ(Archive({"a", data_ + ".rar", data_}), 0);
  EXPECT_EQ(ListedNames(data_ + ".rar"), (std::vector<std::string>{"Data", "Data\\Scene.xml"}));
}

// Status 2 answers paths that do not exist, and 7 a wrong command line: the command "x", the
// option "-q" or a single path. The rows can share one tree because none of them may change it,
// even with -d given.
TEST_F(ArchiverTest, FailuresKeepTheFilesAndLeaveNoArchive) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{"a", "-d", "-r", "-ep1", root_ + "/missing-folder/Data", data_}, 2},
      {{"a", "-d", "-r", "-ep1", data_, root_ + "/absent"}, 2},
      {{"x", data_, data_}, 7},
      {{"a", "-q", data_, data_}, 7},
      {{"a", data_}, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Archive(c.arguments), c.status) << c.arguments[0];
    EXPECT_TRUE(Exists(data_ + "/Scene.xml"));
    EXPECT_FALSE(Exists(data_ + ".rar"));
  }
}

}  // namespace
