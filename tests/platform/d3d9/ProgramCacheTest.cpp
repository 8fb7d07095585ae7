/*
 * Checks that linked GLSL programs are kept as files, loaded back, and passed over when a file is
 * damaged or the folder can't be written. The fixture gives each test a cache folder of its own
 * through XDG_CACHE_HOME, which has to be set before the base set-up runs. Link() goes through the
 * linking function that fills the cache, while Load() asks the cache alone, so comparing the two
 * shows whether a program came from a file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/d3d9/GlslProgram.h"
#include "platform/d3d9/ProgramCache.h"
#include "tests/platform/d3d9/DeviceTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

const char kFragment[] =
    "#version 450 core\n"
    "out vec4 color;\n"
    "void main() { color = vec4(0.25, 0.5, 0.75, 1.0); }\n";

// Each file of a folder by name, with its inode: a replaced file gets another.
std::map<std::string, ino_t> Inodes(const std::string& folder, const std::vector<std::string>& names) {
  std::map<std::string, ino_t> inodes;
  for (const std::string& name : names) {
    struct stat info;
    // A name that can't be read is left out, so a file that has vanished makes two maps differ
    // just as a replaced one does.
    if (stat((folder + "/" + name).c_str(), &info) == 0) inodes[name] = info.st_ino;
  }
  return inodes;
}

// A device whose programs go to a cache folder of the test's own.
class ProgramCacheTest : public test::DeviceTest {
 protected:
  void SetUp() override {
    const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const char* given = getenv("XDG_CACHE_HOME");
    before_ = given ? given : "";
    cacheHome_ = test::TempFolder() + "/cache-" + test;
    // The last argument overwrites a value already set; the folder name carries the test's name so
    // tests don't find each other's programs.
    setenv("XDG_CACHE_HOME", cacheHome_.c_str(), 1);
    DeviceTest::SetUp();
  }
  void TearDown() override {
    DeviceTest::TearDown();
    setenv("XDG_CACHE_HOME", before_.c_str(), 1);
  }

  unsigned Link() { return LinkGlslProgram(kCoverViewportVertexSource, kFragment, "test"); }
  unsigned Load() { return ProgramCache::ForUser().Load(kCoverViewportVertexSource, kFragment, ""); }
  std::string Path() { return ProgramCache::ForUser().PathFor(kCoverViewportVertexSource, kFragment, ""); }
  std::string Folder() const { return cacheHome_ + "/tessary/programs"; }

  // A lit mesh quad and a pre-transformed one: two fixed-function programs.
  std::vector<uint32_t> DrawScene() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    DrawFacingQuad(2.0f, 0xFF20A040u);
    DrawScreenQuad(8, 8, 40, 24, 0x80FF8000u, 0.25f);
    return PresentAndRead();
  }

  std::string before_, cacheHome_;
};

// Each case spoils a good file, then expects three things in order: the cache alone refuses it,
// linking still succeeds, and that link leaves a different file which loads again. The rewritten
// file is also what the next case starts from.
TEST_F(ProgramCacheTest, BadOrStaleFilesAreIgnoredAndRewritten) {
  struct Case {
    const char* what;
    std::function<void(std::string*)> spoil;
  } cases[] = {
      {"empty", [](std::string* bytes) { bytes->clear(); }},
      {"header cut short", [](std::string* bytes) { bytes->resize(28); }},
      {"payload cut short", [](std::string* bytes) { bytes->pop_back(); }},
      {"longer than its header says", [](std::string* bytes) { *bytes += '\0'; }},
      {"payload changed", [](std::string* bytes) { bytes->back() ^= 0x10; }},
      {"another magic", [](std::string* bytes) { (*bytes)[0] = 'X'; }},
      {"another layout", [](std::string* bytes) { (*bytes)[4] ^= 1; }},
      {"made for other sources or another driver", [](std::string* bytes) { (*bytes)[8] ^= 1; }},
      {"a payload the driver refuses, its checksum right",
       [](std::string* bytes) { *bytes = test::RefusedProgramFile(*bytes); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Link(), 0u);
    ASSERT_NE(Load(), 0u) << "the linked program is kept";
    std::string bytes = test::ReadFile(Path());
    c.spoil(&bytes);
    test::WriteFile(Path(), bytes);
    EXPECT_EQ(Load(), 0u);
    EXPECT_NE(Link(), 0u);
    EXPECT_NE(test::ReadFile(Path()), bytes);
    EXPECT_NE(Load(), 0u) << "rewritten whole";
  }
}

TEST_F(ProgramCacheTest, ProgramsLinkWhenTheCacheCannotBeWritten) {
  // A plain file stands where the cache's parent folder should be, so no folder can be made
  // beneath it, whatever rights the user has.
  std::string file = cacheHome_ + "/not a folder";
  test::WriteFile(file, "");
  setenv("XDG_CACHE_HOME", file.c_str(), 1);
  EXPECT_NE(Link(), 0u);
  EXPECT_EQ(Load(), 0u);
}

// The second device's programs all come from the files the first one wrote
// (none is replaced), and draw the same pixels.
TEST_F(ProgramCacheTest, KeptProgramsDrawAsFreshlyLinkedOnes) {
  std::vector<uint32_t> fresh = DrawScene();
  std::vector<std::string> names = test::ListFiles(Folder());
  ASSERT_GE(names.size(), 2u);
  std::map<std::string, ino_t> written = Inodes(Folder(), names);
  device_->Release();
  device_ = test::CreateOffscreenDevice(d3d_, kWidth, kHeight);
  ASSERT_NE(device_, nullptr);
  EXPECT_EQ(DrawScene(), fresh);
  EXPECT_EQ(test::ListFiles(Folder()), names);
  // The same names alone would not show a rewrite under the same name; unchanged inodes do.
  EXPECT_EQ(Inodes(Folder(), names), written);
}

}  // namespace
