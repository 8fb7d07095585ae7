/*
 * Checks the resource functions on a small stand-alone module file: a table of resources follows
 * the image bytes and is found from a footer at the end of the file. Changes go through a begin,
 * update and end sequence, and lookups go through the module path set with SetResourceModulePath.
 * That path is shared by the whole process, so tests set it once the file is ready, and the
 * fixture clears it afterwards. EnumerateResources takes a path of its own and needs no such
 * setting.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <vector>

#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

std::string ModulePath() { return test::TempFolder() + "/module.bin"; }

// The bytes have no terminator to rely on, so the string is built with the size from
// SizeofResource. The marker for a missing resource keeps it apart from an empty one.
std::string ResourceText(const char* type, unsigned int id) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), type);
  if (!found) return "<missing>";
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  return std::string(bytes, SizeofResource(nullptr, found));
}

// Runs one whole update. Empty bytes delete the resource.
bool Update(const std::string& file, const char* type, unsigned int id, const std::string& bytes,
            BOOL deleteExisting = 0) {
  HANDLE update = BeginUpdateResourceA(file.c_str(), deleteExisting);
  if (!update) return false;
  bool ok = UpdateResourceA(update, type, MAKEINTRESOURCEA(id), 0x400, bytes.data(),
                            static_cast<DWORD>(bytes.size()));
  // The end call comes first in the condition so that it runs, and finishes the handle, even when
  // the update was refused.
  return EndUpdateResourceA(update, 0) && ok;
}

class ResourcesTest : public ::testing::Test {
 protected:
  // The literal is split because E is a hexadecimal digit and would otherwise become part of the
  // \x7f escape.
  void SetUp() override {
    test::WriteFile(ModulePath(),
                    "\x7f"
                    "ELF image bytes");
  }
  // Without this, a later test would look in this test's module.
  void TearDown() override { SetResourceModulePath(nullptr); }
};

TEST_F(ResourcesTest, FindsEachResourceByTypeAndId) {
  ASSERT_TRUE(Update(ModulePath(), "MEDIADATA", 455, "archive"));
  ASSERT_TRUE(Update(ModulePath(), "BASS", 471, "library"));
  ASSERT_TRUE(Update(ModulePath(), "MEDIADATA", 456, "other"));
  SetResourceModulePath(ModulePath().c_str());
  // Type and id must both match, the type in any case: 471 exists, but under BASS, so MEDIADATA
  // with 471 is missing.
  struct Case {
    const char* type;
    unsigned int id;
    const char* expected;
  } cases[] = {
      {"MEDIADATA", 455, "archive"}, {"mediadata", 455, "archive"},   {"BASS", 471, "library"},
      {"MEDIADATA", 456, "other"},   {"MEDIADATA", 471, "<missing>"}, {"BASS", 455, "<missing>"},
      {"DIALOG", 2003, "<missing>"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResourceText(c.type, c.id), c.expected) << c.type << " " << c.id;
}

TEST_F(ResourcesTest, ReplacingAndDeletingKeepTheImageAndTheOthers) {
  ASSERT_TRUE(Update(ModulePath(), "MEDIADATA", 455, "first"));
  ASSERT_TRUE(Update(ModulePath(), "BASS", 471, "library"));
  ASSERT_TRUE(Update(ModulePath(), "MEDIADATA", 455, "second, longer"));
  // No bytes means deletion, so BASS must be absent from the list below.
  ASSERT_TRUE(Update(ModulePath(), "BASS", 471, ""));
  std::map<std::string, DWORD> listed;
  ASSERT_TRUE(EnumerateResources(ModulePath().c_str(), [&](const char* type, unsigned int id, DWORD size) {
    listed[std::string(type) + "/" + std::to_string(id)] = size;
  }));
  // "second, longer" has 14 characters; one entry shows that the second update replaced the first
  // instead of adding to it.
  EXPECT_EQ(listed, (std::map<std::string, DWORD>{{"MEDIADATA/455", 14}}));
  // The image is 16 bytes, the \x7f and 15 characters, and must still open the file after four
  // rewrites.
  EXPECT_EQ(test::ReadFile(ModulePath())
                .compare(0, 16,
                         "\x7f"
                         "ELF image bytes"),
            0);
  SetResourceModulePath(ModulePath().c_str());
  EXPECT_EQ(ResourceText("MEDIADATA", 455), "second, longer");
}

TEST_F(ResourcesTest, DeleteExistingStartsAnEmptyTable) {
  ASSERT_TRUE(Update(ModulePath(), "BASS", 471, "library"));
  // The last argument drops the resources already there, so BASS goes though this update never
  // names it.
  ASSERT_TRUE(Update(ModulePath(), "MEDIADATA", 455, "archive", 1));
  SetResourceModulePath(ModulePath().c_str());
  EXPECT_EQ(ResourceText("BASS", 471), "<missing>");
  EXPECT_EQ(ResourceText("MEDIADATA", 455), "archive");
}

// A resource taken from a file lands in the place of the one it replaces;
// the file is held open, so deleting it before the end changes nothing.
TEST_F(ResourcesTest, ResourcesFromFilesReplaceInPlace) {
  ASSERT_TRUE(Update(ModulePath(), "MEDIADATA", 455, "old archive"));
  ASSERT_TRUE(Update(ModulePath(), "BASS", 471, "library"));
  const std::string source = test::TempFolder() + "/Data.rar";
  test::WriteFile(source, "new archive from a file");
  HANDLE update = BeginUpdateResourceA(ModulePath().c_str(), 0);
  ASSERT_NE(update, nullptr);
  // The type matches the stored MEDIADATA in any case, and the entry keeps its stored spelling and
  // first place.
  ASSERT_TRUE(UpdateResourceFromFile(update, "mediadata", MAKEINTRESOURCEA(455), 0x400, source.c_str()));
  ASSERT_TRUE(UpdateResourceFromFile(update, "ICON", MAKEINTRESOURCEA(224), 0x400, source.c_str()));
  // The same resource is set twice within one update, and the later bytes win: ICON ends with 4
  // bytes, not the file's 23.
  ASSERT_TRUE(UpdateResourceA(update, "ICON", MAKEINTRESOURCEA(224), 0x400, "icon", 4));
  unlink(source.c_str());
  ASSERT_TRUE(EndUpdateResourceA(update, 0));
  std::vector<std::string> listed;
  ASSERT_TRUE(EnumerateResources(ModulePath().c_str(), [&](const char* type, unsigned int id, DWORD size) {
    listed.push_back(std::string(type) + "/" + std::to_string(id) + "/" + std::to_string(size));
  }));
  // A vector, unlike a map, also checks the order: replaced entries stay where they were and new
  // ones follow.
  EXPECT_EQ(listed, (std::vector<std::string>{"MEDIADATA/455/23", "BASS/471/7", "ICON/224/4"}));
  SetResourceModulePath(ModulePath().c_str());
  EXPECT_EQ(ResourceText("MEDIADATA", 455), "new archive from a file");
  EXPECT_EQ(ResourceText("BASS", 471), "library");
  EXPECT_EQ(ResourceText("ICON", 224), "icon");
}

TEST_F(ResourcesTest, FilesThatCannotBeTakenAreRefused) {
  ASSERT_TRUE(Update(ModulePath(), "MEDIADATA", 455, "archive"));
  const std::string empty = test::TempFolder() + "/empty";
  test::WriteFile(empty, "");
  const std::string before = test::ReadFile(ModulePath());
  struct Case {
    const char* what;
    const char* type;
    std::string path;
  } cases[] = {
      {"missing file", "MEDIADATA", test::TempFolder() + "/absent"},
      {"folder", "MEDIADATA", test::TempFolder()},
      {"empty file", "MEDIADATA", empty},
      {"type too long", "NAME_OF_A_TYPE_THAT_IS_FAR_TOO_LONG", ModulePath()},
  };
  for (const Case& c : cases) {
    HANDLE update = BeginUpdateResourceA(ModulePath().c_str(), 0);
    ASSERT_NE(update, nullptr);
    EXPECT_FALSE(UpdateResourceFromFile(update, c.type, MAKEINTRESOURCEA(455), 0x400, c.path.c_str()))
        << c.what;
    // A refused resource does not spoil the update: ending it succeeds and leaves the module byte
    // for byte as it was, with the old archive still under id 455.
    EXPECT_TRUE(EndUpdateResourceA(update, 0)) << c.what;
    EXPECT_EQ(test::ReadFile(ModulePath()), before) << c.what;
  }
}

TEST_F(ResourcesTest, LockedBytesStayValidAfterTheModuleChanges) {
  ASSERT_TRUE(Update(ModulePath(), "MEDIADATA", 455, "archive"));
  SetResourceModulePath(ModulePath().c_str());
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(455), "MEDIADATA");
  // This pointer is kept across the rewrite below, and must still lead to the old seven bytes
  // afterwards.
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  ASSERT_TRUE(Update(ModulePath(), "MEDIADATA", 455, "rewritten"));
  // Setting the path again, though it is the same, comes before the lookup that must see the new
  // content.
  SetResourceModulePath(ModulePath().c_str());
  EXPECT_EQ(std::string(bytes, 7), "archive");
  EXPECT_EQ(ResourceText("MEDIADATA", 455), "rewritten");
}

TEST_F(ResourcesTest, DamagedTablesHoldNoResources) {
  ASSERT_TRUE(Update(ModulePath(), "MEDIADATA", 455, "archive"));
  std::string good = test::ReadFile(ModulePath());
  // The footer is the last 16 bytes, and the single 44-byte record stands right before it. In the
  // footer the version is at 4, the directory offset at 8 and the count at 12; in the record the
  // data offset is at 36 and the size at 40.
  size_t footer = good.size() - 16;
  size_t record = footer - 44;
  struct Case {
    const char* what;
    size_t at;
    char value;
  } cases[] = {
      {"magic", footer, 'X'},
      {"version", footer + 4, 2},
      {"directory offset", footer + 8, 1},
      {"count", footer + 12, 2},
      {"record size past the directory", record + 32 + 8 + 3, 0x7f},
      {"record offset past the directory", record + 32 + 4 + 3, 0x7f},
  };
  for (const Case& c : cases) {
    // Each case starts from the good bytes, so just one field is wrong at a time.
    std::string bad = good;
    bad[c.at] = c.value;
    test::WriteFile(ModulePath(), bad);
    SetResourceModulePath(ModulePath().c_str());
    EXPECT_EQ(ResourceText("MEDIADATA", 455), "<missing>") << c.what;
    EXPECT_FALSE(EnumerateResources(ModulePath().c_str(), [](const char*, unsigned int, DWORD) {}));
  }
  // Five bytes cannot even hold the 16-byte footer.
  test::WriteFile(ModulePath(), "short");
  SetResourceModulePath(ModulePath().c_str());
  EXPECT_EQ(ResourceText("MEDIADATA", 455), "<missing>");
}

TEST_F(ResourcesTest, MissingFilesAndBadArgumentsFail) {
  SetResourceModulePath((test::TempFolder() + "/absent").c_str());
  EXPECT_EQ(ResourceText("MEDIADATA", 455), "<missing>");
  EXPECT_EQ(BeginUpdateResourceA((test::TempFolder() + "/absent").c_str(), 0), nullptr);
  HANDLE update = BeginUpdateResourceA(ModulePath().c_str(), 0);
  ASSERT_NE(update, nullptr);
  // Refused updates leave the handle open, so it can take another call and must still be ended.
  EXPECT_FALSE(
      UpdateResourceA(update, "NAME_OF_A_TYPE_THAT_IS_FAR_TOO_LONG", MAKEINTRESOURCEA(1), 0, "x", 1));
  // Resources are numbered here: an id given as a string is refused.
  EXPECT_FALSE(UpdateResourceA(update, "MEDIADATA", "named", 0, "x", 1));
  // The 1 discards the update, which still counts as success.
  EXPECT_TRUE(EndUpdateResourceA(update, 1));
  // A failed FindResourceA gives null, and passing that on yields null and 0.
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

// Uses no fixture and sets no module path, so the lookup runs with the default and must find
// nothing.
TEST(RunningExecutable, TestProgramsCarryNoTable) {
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(455), "MEDIADATA"), nullptr);
}

}  // namespace
