// The whole path: a Data folder packed by the archiver, embedded by the
// resource tool into a copy of this test program, read back entry by entry
// by that copy from its own executable.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "engine/files/MediaArchive.h"
#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

// Run inside the embedded copy, before any test: reads the archive from the
// copy's own executable and exits with 0 when every check holds.
int CheckOwnArchive() {
  std::string seen;
  bool extracted = MediaArchive::ExtractToTempFile("data/scene.XML", "scene",
                                                   [&](const char* path) { seen = test::ReadFile(path); });
  MemoryBlock block;
  MediaArchive::MapResource(&block, 455);
  ArchiveEntryInfo* first = nullptr;
  int count = MediaArchive::ListEntries(&block, &first);
  MediaArchive::FreeEntryList(first);
  return extracted && seen == "<scene/>" && count == 3 ? 0 : 1;
}

const bool kInsideEmbeddedCopy = getenv("TESSARY_EMBEDDED_CHECK") && (exit(CheckOwnArchive()), true);

TEST(EmbeddedArchive, PackEmbedAndRun) {
  std::string data = test::TempFolder() + "/Data";
  std::string program = test::TempFolder() + "/embedded-test";
  mkdir(data.c_str(), 0700);
  mkdir((data + "/cfg").c_str(), 0700);
  test::WriteFile(data + "/Scene.xml", "<scene/>");
  test::WriteFile(program, test::ReadFile("/proc/self/exe"));
  chmod(program.c_str(), 0700);
  std::string archive = data + ".rar";
  const char* pack[] = {ARCHIVER_PATH, "a", "-d", "-r", "-ep1", data.c_str(), data.c_str(), nullptr};
  const char* embed[] = {RESTOOL_PATH, "set", program.c_str(), "MEDIADATA", "455", archive.c_str(), nullptr};
  const char* run[] = {program.c_str(), nullptr};
  ASSERT_FALSE(kInsideEmbeddedCopy);
  ASSERT_EQ(RunProcess(pack), 0);
  setenv("TESSARY_EMBEDDED_CHECK", "1", 1);
  EXPECT_EQ(RunProcess(run), 1);
  ASSERT_EQ(RunProcess(embed), 0);
  EXPECT_EQ(RunProcess(run), 0);
  unsetenv("TESSARY_EMBEDDED_CHECK");
}

}  // namespace
