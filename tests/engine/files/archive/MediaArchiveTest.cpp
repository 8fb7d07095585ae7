/*
 * Checks how MediaArchive reads RAR archives from a module resource: name matching, listing,
 * damaged or untruthful headers, and extraction to a temporary file. Archives come from
 * RarArchiveWriter, are sometimes edited byte by byte, and go through test::InstallArchive before
 * MapResource or Extract looks at them. The byte edits rely on the fixed layout that HeaderOffset
 * walks, and a changed header field needs ResealHeader unless a bad CRC is the point of the case.
 * One test hands the same archive to bsdtar, so the writer is also judged by an independent
 * reader.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "engine/files/MediaArchive.h"
#include "engine/files/RarArchiveWriter.h"
#include "platform/system/System.h"
#include "tests/engine/files/archive/ArchiveFixture.h"
#include "tests/support/TestSupport.h"

namespace {

const uint32_t kTime = 0x5A8F6000;

std::string SampleArchive() {
  RarArchiveWriter writer;
  writer.AddFolder("Data", kTime);
  writer.AddFile("Data\\scene.xml", "<scene/>", kTime);
  writer.AddFolder("Data\\a", kTime);
  writer.AddFile("Data\\a_b.txt", "underscore", kTime);
  writer.AddFile("Data\\a\\b.txt", "separator", kTime);
  writer.AddFile("Data\\Bitmap\\Preview.bmp", "BM", kTime);
  writer.AddFile("Data\\empty.txt", "", kTime);
  return writer.Bytes();
}

// Where the n-th file header (counting folders too) starts.
size_t HeaderOffset(const std::string& archive, int n) {
  // The first file header follows the 7-byte marker and the 13-byte archive header, so entry 0
  // starts at 20.
  size_t offset = 7 + 13;
  for (int i = 0; i < n; ++i) {
    // Header size is a little-endian 16-bit field at byte 5, and packed size a 32-bit one at byte
    // 7. The next header begins after both the header and its packed data. The casts to unsigned
    // char keep bytes above 0x7F from being sign-extended into the sum.
    size_t headerSize = static_cast<unsigned char>(archive[offset + 5]) |
                        static_cast<unsigned char>(archive[offset + 6]) << 8;
    uint32_t packed = 0;
    for (int b = 3; b >= 0; --b) packed = packed << 8 | static_cast<unsigned char>(archive[offset + 7 + b]);
    offset += headerSize + packed;
  }
  return offset;
}

// Counts what a test left in the temporary folder. Dot names and the module.bin that
// InstallArchive writes are left out, so 0 means that extraction added no visible file.
int CountTempFiles() {
  int count = 0;
  DIR* dir = opendir(test::TempFolder().c_str());
  while (dirent* entry = readdir(dir))
    count += entry->d_name[0] != '.' && strcmp(entry->d_name, "module.bin") != 0;
  closedir(dir);
  return count;
}

class MediaArchiveTest : public ::testing::Test {
 protected:
  // The module path is process-wide state; clearing it keeps the next test from reading this
  // test's archive.
  void TearDown() override { SetResourceModulePath(nullptr); }
};

TEST_F(MediaArchiveTest, NamesFoldSeparatorsUnderscoresAndCase) {
  test::InstallArchive(SampleArchive());
  struct Case {
    const char* requested;
    const char* expected;
  } cases[] = {
      {"Data\\scene.xml", "<scene/>"},   {"Data\\Scene.xml", "<scene/>"},   {"data/scene.xml", "<scene/>"},
      {"DATA_SCENE.XML", "<scene/>"},    {"Data/Bitmap/Preview.bmp", "BM"}, {"Data\\a\\b.txt", "underscore"},
      {"Data_a_b.txt", "underscore"},    {"Data\\empty.txt", ""},           {"Data\\scene.xm", "<missing>"},
      {"Data\\scene.xml2", "<missing>"}, {"Data\\a", "<missing>"},          {"", "<missing>"},
  };
  for (const Case& c : cases) EXPECT_EQ(test::Extract(c.requested), c.expected) << c.requested;
}

TEST_F(MediaArchiveTest, NamesCompareOnTheirFirst512Characters) {
  // The stored name has 605 characters. The requested one agrees with it for 5 + 507 = 512
  // characters and then goes on with "tail", which must not count. Cut to 511 characters it ends
  // inside the compared range, so it no longer matches.
  std::string stored = "Data\\" + std::string(600, 'x');
  std::string requested = "data/" + std::string(507, 'X') + "tail";
  struct Case {
    std::string a;
    std::string b;
    bool match;
  } cases[] = {{stored, requested, true},
               {stored, requested.substr(0, 511), false},
               {"a/b", "A\\B", true},
               {"a_b", "a/b", true},
               {"ab", "a_b", false}};
  for (const Case& c : cases) EXPECT_EQ(MediaArchive::NamesMatch(c.a.c_str(), c.b.c_str()), c.match) << c.a;
}

TEST_F(MediaArchiveTest, ListsEveryEntryInArchiveOrder) {
  test::InstallArchive(SampleArchive());
  MemoryBlock block;
  MediaArchive::MapResource(&block, 455);
  ArchiveEntryInfo* first = nullptr;
  // Folders are listed too: two folder entries and five files make 7.
  ASSERT_EQ(MediaArchive::ListEntries(&block, &first), 7);
  std::vector<std::string> names;
  for (ArchiveEntryInfo* info = first; info; info = info->next) {
    EXPECT_EQ(info->nameLength, strlen(info->name));
    names.push_back(info->name);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"Data", "Data\\scene.xml", "Data\\a", "Data\\a_b.txt", "Data\\a\\b.txt",
                                      "Data\\Bitmap\\Preview.bmp", "Data\\empty.txt"}));
  // The second entry is scene.xml, whose content "<scene/>" has 8 bytes.
  EXPECT_EQ(first->next->unpackedSize, 8u);
  EXPECT_EQ(first->next->unpackVersion, 20u);
  MediaArchive::FreeEntryList(first);
}

TEST_F(MediaArchiveTest, MissingResourceGivesAnEmptyBlock) {
  SetResourceModulePath((test::TempFolder() + "/absent").c_str());
  MemoryBlock block;
  // A size left over from earlier use must be overwritten when the resource is not found.
  block.size = 5;
  MediaArchive::MapResource(&block, 455);
  EXPECT_EQ(block.data, nullptr);
  EXPECT_EQ(block.size, 0u);
  EXPECT_EQ(test::Extract("Data\\scene.xml"), "<missing>");
  // A non-null start value shows that ListEntries resets the list head even when it has nothing to
  // list.
  ArchiveEntryInfo* first = reinterpret_cast<ArchiveEntryInfo*>(1);
  EXPECT_EQ(MediaArchive::ListEntries(&block, &first), 0);
  EXPECT_EQ(first, nullptr);
}

TEST_F(MediaArchiveTest, DamageMakesEntriesMissingWithoutTouchingOthers) {
  const std::string good = SampleArchive();
  size_t scene = HeaderOffset(good, 1);
  size_t preview = HeaderOffset(good, 5);
  // File data follows 32 fixed header bytes and the name. For scene.xml that is 32 + 14 = 46 bytes
  // after the start of its header.
  size_t sceneData = scene + 32 + strlen("Data\\scene.xml");
  struct Case {
    const char* what;
    std::string archive;
    const char* scene;
    const char* preview;
  } cases[] = {
      {"data byte", std::string(good).replace(sceneData, 1, "X"), "<missing>", "BM"},
      {"header CRC", std::string(good).replace(scene + 20, 1, "?"), "<missing>", "<missing>"},
      {"cut in the data", good.substr(0, preview + 40), "<scene/>", "<missing>"},
      {"cut in a header", good.substr(0, preview + 10), "<scene/>", "<missing>"},
      {"marker", std::string(good).replace(0, 1, "r"), "<missing>", "<missing>"},
      {"RAR 5 marker", "Rar!\x1a\x07\x01\x00" + good.substr(7), "<missing>", "<missing>"},
      {"nothing", "", "<missing>", "<missing>"},
  };
  for (const Case& c : cases) {
    test::InstallArchive(c.archive);
    EXPECT_EQ(test::Extract("Data\\scene.xml"), c.scene) << c.what;
    EXPECT_EQ(test::Extract("Data\\Bitmap\\Preview.bmp"), c.preview) << c.what;
  }
}

// Rewrites the header CRC after changing a field, as a lying archiver would.
void ResealHeader(std::string& archive, size_t offset) {
  size_t size =
      static_cast<unsigned char>(archive[offset + 5]) | static_cast<unsigned char>(archive[offset + 6]) << 8;
  uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(archive.data() + offset + 2), static_cast<uInt>(size - 2));
  archive[offset] = static_cast<char>(crc & 0xFF);
  archive[offset + 1] = static_cast<char>((crc >> 8) & 0xFF);
}

TEST_F(MediaArchiveTest, LyingHeadersCountAsMissing) {
  const std::string good = SampleArchive();
  size_t scene = HeaderOffset(good, 1);
  struct Case {
    const char* what;
    // Byte offset of the changed field within the file header. The values carry explicit lengths
    // because some contain zero bytes, which would otherwise end the string early.
    size_t field;
    std::string value;
  } cases[] = {
      {"packed size past the end", 7, std::string("\xff\xff\xff\x7f", 4)},
      {"unpacked size differs", 11, std::string("\x09\x00\x00\x00", 4)},
      {"name past the header", 26, std::string("\xff\x00", 2)},
      {"header size past the end", 5, std::string("\xff\xff", 2)},
      {"header size too small", 5, std::string("\x08\x00", 2)},
      {"encrypted", 3, std::string("\x04\x80", 2)},
      {"split", 3, std::string("\x02\x80", 2)},
      {"old compression", 24, std::string("\x14\x33", 2)},
  };
  for (const Case& c : cases) {
    std::string archive = good;
    archive.replace(scene + c.field, c.value.size(), c.value);
    // Resealing makes the header CRC valid again, so the entry has to be refused for the field
    // itself. Field 5 is the header size, which ResealHeader uses as its range; with 0xFFFF it
    // would read beyond the string.
    if (c.field != 5) ResealHeader(archive, scene);
    test::InstallArchive(archive);
    EXPECT_EQ(test::Extract("Data\\scene.xml"), "<missing>") << c.what;
    MemoryBlock block;
    MediaArchive::MapResource(&block, 455);
    ArchiveEntryInfo* first = nullptr;
    // The count is not checked, since some of these headers may still be listed. What matters is
    // that the walk ends and leaves a list that can be freed.
    MediaArchive::ListEntries(&block, &first);
    MediaArchive::FreeEntryList(first);
  }
}

TEST_F(MediaArchiveTest, OtherBlocksAreSkippedAndCommentedArchiveHeadersAccepted) {
  const std::string good = SampleArchive();
  // A service block (type 0x7A) with 3 data bytes, its CRC never checked.
  std::string service("\x00\x00\x7a\x00\x80\x0b\x00\x03\x00\x00\x00xyz", 14);
  // Byte 20 is the border between the archive header and the first file header, so the service
  // block is met before any entry.
  std::string withService = good.substr(0, 20) + service + good.substr(20);
  // An archive header carrying an old-style comment: its CRC covers 13 bytes.
  std::string fixed("\x73\x02\x00\x19\x00\x00\x00\x00\x00\x00\x00", 11);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(fixed.data()), static_cast<uInt>(fixed.size()));
  std::string header = {static_cast<char>(crc & 0xFF), static_cast<char>((crc >> 8) & 0xFF)};
  std::string commented = good.substr(0, 7) + header + fixed + "comment....." + good.substr(20);
  struct Case {
    const char* what;
    std::string archive;
  } cases[] = {{"service block", withService}, {"archive comment", commented}};
  for (const Case& c : cases) {
    test::InstallArchive(c.archive);
    EXPECT_EQ(test::Extract("Data\\scene.xml"), "<scene/>") << c.what;
    EXPECT_EQ(test::Extract("Data\\empty.txt"), "") << c.what;
  }
}

// The file has no name on disk even while the consumer reads it, so no end
// of the process can leave it behind.
TEST_F(MediaArchiveTest, TempFileIsGoneAfterTheConsumerReturns) {
  test::InstallArchive(SampleArchive());
  std::string seenPath;
  std::string seenBytes;
  // Starting at -1 tells a consumer that never ran apart from one that saw no files.
  int filesWhileRead = -1;
  ASSERT_TRUE(MediaArchive::ExtractToTempFile("Data\\Scene.xml", "scene", [&](const char* path) {
    seenPath = path;
    seenBytes = test::ReadFile(path);
    filesWhileRead = CountTempFiles();
  }));
  EXPECT_EQ(seenBytes, "<scene/>");
  EXPECT_EQ(filesWhileRead, 0);
  EXPECT_NE(access(seenPath.c_str(), F_OK), 0) << seenPath;
  EXPECT_EQ(CountTempFiles(), 0);
}

// The consumer's exception must reach the caller with its type intact, and the temporary file must
// be gone by then.
TEST_F(MediaArchiveTest, TempFileIsGoneWhenTheConsumerFails) {
  test::InstallArchive(SampleArchive());
  EXPECT_THROW(MediaArchive::ExtractToTempFile("Data\\scene.xml", "saver_cfg",
                                               [](const char*) { throw std::runtime_error("parse error"); }),
               std::runtime_error);
  EXPECT_EQ(CountTempFiles(), 0);
}

TEST_F(MediaArchiveTest, MissingEntryMakesNoTempFile) {
  test::InstallArchive(SampleArchive());
  bool called = false;
  EXPECT_FALSE(
      MediaArchive::ExtractToTempFile("Data\\none.xml", "scene", [&](const char*) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(CountTempFiles(), 0);
}

TEST_F(MediaArchiveTest, BsdtarExtractsOurArchive) {
  std::string folder = test::TempFolder() + "/out";
  std::string archive = test::TempFolder() + "/Data.rar";
  test::WriteFile(archive, SampleArchive());
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // The argument list ends with a null pointer, and -C makes bsdtar unpack into the new folder.
  const char* argv[] = {"bsdtar", "-x", "-f", archive.c_str(), "-C", folder.c_str(), nullptr};
  ASSERT_EQ(RunProcess(argv), 0);
  EXPECT_EQ(test::ReadFile(folder + "/Data/scene.xml"), "<scene/>");
  // On disk the two names that MediaArchive folds together are separate files, so both contents
  // can be checked here.
  EXPECT_EQ(test::ReadFile(folder + "/Data/a/b.txt"), "separator");
  EXPECT_EQ(test::ReadFile(folder + "/Data/a_b.txt"), "underscore");
  EXPECT_EQ(test::ReadFile(folder + "/Data/Bitmap/Preview.bmp"), "BM");
}

}  // namespace
