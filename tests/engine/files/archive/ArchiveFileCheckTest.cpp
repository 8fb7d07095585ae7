/*
 * Checks an archive file on disk against extraction of the same bytes from memory. A small archive
 * is built, then damaged or cut in one place per case, and written both to a file and to the
 * installed resource. For each case the check must report the right size, entry count and first
 * damaged entry, and agree with extraction on every probed name. A second test covers paths that
 * are not files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/files/ArchiveFileCheck.h"
#include "engine/files/RarArchiveWriter.h"
#include "tests/engine/files/archive/ArchiveFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Larger than the check's buffer, so its CRC is taken over several reads.
const std::string kLarge = std::string(300 * 1024, 'L') + "end";

// The order matters to the cases below: the folder and scene.xml come before the large entry, so a
// cut inside that entry leaves 2 of the 5 entries.
std::string Archive() {
  RarArchiveWriter writer;
  writer.AddFolder("Data", 0);
  writer.AddFile("Data\\scene.xml", "<scene/>", 0);
  writer.AddFile("Data\\Meshes\\large.emd", kLarge, 0);
  writer.AddFile("Data\\empty.txt", "", 0);
  writer.AddFile("Data\\cfg\\Text.txt", "texts", 0);
  return writer.Bytes();
}

size_t Find(const std::string& archive, const std::string& text) { return archive.find(text); }

// Takes the archive by value, so the sound one stays intact for the next case. One character in
// `with` keeps the length and all offsets.
std::string Replaced(std::string archive, size_t at, const char* with) {
  return archive.replace(at, 1, with);
}

class ArchiveFileCheckTest : public ::testing::Test {
 protected:
  void TearDown() override { SetResourceModulePath(nullptr); }
  std::string Path() const { return test::TempFolder() + "/Data.rar"; }
};

// The check judges every entry as extracting it from memory does, and names
// the first damaged one.
TEST_F(ArchiveFileCheckTest, JudgesEachEntryAsExtractionDoes) {
  const std::string good = Archive();
  // Index of the last 'L' of the large entry; the byte after it lies 300 KB into the data.
  const size_t largeEnd = Find(good, "Lend");
  const size_t text = Find(good, "texts");
  // A damaged data byte keeps all 5 entries and names the bad one. A damaged header or a cut ends
  // the list early, and nothing is named.
  struct Case {
    const char* what;
    std::string archive;
    int entries;
    const char* damaged;  // "" when every entry is sound
  } cases[] = {
      {"sound", good, 5, ""},
      {"scene byte", Replaced(good, Find(good, "<scene/>") + 1, "X"), 5, "Data\\scene.xml"},
      {"byte past the first read", Replaced(good, largeEnd + 1, "E"), 5, "Data\\Meshes\\large.emd"},
      {"last entry's byte", Replaced(good, text, "T"), 5, "Data\\cfg\\Text.txt"},
      {"cut in the large entry", good.substr(0, largeEnd), 2, ""},
      {"scene header", Replaced(good, Find(good, "Data\\scene.xml") - 3, "?"), 1, ""},
      {"no marker", Replaced(good, 0, "r"), 0, ""},
      {"nothing", "", 0, ""},
  };
  for (const Case& c : cases) {
    test::WriteFile(Path(), c.archive);
    test::InstallArchive(c.archive);
    ArchiveFileCheck check(Path());
    ASSERT_TRUE(check.IsReadable()) << c.what;
    EXPECT_EQ(check.Size(), c.archive.size()) << c.what;
    EXPECT_EQ(check.EntryCount(), c.entries) << c.what;
    std::string damaged;
    EXPECT_EQ(check.FindDamagedEntry(&damaged), *c.damaged != '\0') << c.what;
    EXPECT_EQ(damaged, c.damaged) << c.what;
    for (const char* name : {"Data\\scene.xml", "data/SCENE.XML", "Data\\Meshes\\large.emd",
                             "Data\\empty.txt", "Data\\absent"}) {
      // Compared with the marker and not with an empty text, because the empty file extracts as
      // "".
      EXPECT_EQ(check.Extracts(name), test::Extract(name) != "<missing>") << c.what << ": " << name;
    }
  }
}

TEST_F(ArchiveFileCheckTest, OnlyFilesCanBeChecked) {
  // A folder does exist at its path, but must count as unreadable just like the absent file.
  for (const std::string& path : {Path() + ".absent", test::TempFolder()}) {
    ArchiveFileCheck check(path);
    EXPECT_FALSE(check.IsReadable()) << path;
    EXPECT_EQ(check.EntryCount(), 0) << path;
    EXPECT_FALSE(check.Extracts("Data\\scene.xml")) << path;
  }
}

}  // namespace
