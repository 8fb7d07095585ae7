/*
 * Checks that MemoryFile offers bytes under a path that other code can open, without a file in the
 * temporary or current folder, and that the path ends with the object. Both folders must be empty
 * beforehand, since the test expects no names in them at all.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/system/MemoryFile.h"
#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

// A folder that cannot be opened gives an empty list.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (dirent* entry = dir ? readdir(dir) : nullptr) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (dir) closedir(dir);
  return names;
}

// The bytes are read back by path, every time from the start, while no
// folder of the process holds anything of them; once dropped the path leads
// nowhere.
TEST(MemoryFile, HoldsTheBytesWithNoNameOnDisk) {
  char temporary[MAX_PATH];
  GetTempPathA(MAX_PATH, temporary);
  // The explicit length keeps the zero byte in the middle, where a plain C string would end.
  const std::string bytes("scene\0xml", 9);
  struct Case {
    std::string bytes;
    bool executable;
  } cases[] = {{bytes, false}, {bytes, true}, {"", false}, {std::string(200000, 'x'), false}};
  for (const Case& c : cases) {
    std::string path;
    {
      MemoryFile file("sce", c.bytes.data(), c.bytes.size(), c.executable);
      ASSERT_TRUE(file.Good());
      // The copy outlives the object, so the path can be tried again after the object is gone.
      path = file.Path();
      EXPECT_EQ(test::ReadFile(path), c.bytes);
      EXPECT_EQ(test::ReadFile(path), c.bytes);
      EXPECT_EQ(Names(temporary), std::vector<std::string>());
      EXPECT_EQ(Names(CurrentFolder()), std::vector<std::string>());
    }
    EXPECT_NE(access(path.c_str(), F_OK), 0) << path;
  }
  // Null bytes with a size of 4 make the object fail, and its path is then an empty string, not
  // null.
  MemoryFile missing("sce", nullptr, 4, false);
  EXPECT_FALSE(missing.Good());
  EXPECT_STREQ(missing.Path(), "");
}

}  // namespace
