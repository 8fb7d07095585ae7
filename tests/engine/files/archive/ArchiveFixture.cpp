/*
 * Writes an archive into a module file in the temporary folder as a resource, then reads entries
 * back through MediaArchive. Extract finds the archive through the module path that InstallArchive
 * sets, so installing comes first.
 */
#include "tests/engine/files/archive/ArchiveFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace test {

void InstallArchive(const std::string& archive) {
  std::string module = TempFolder() + "/module.bin";
  WriteFile(module, "image");
  HANDLE update = BeginUpdateResourceA(module.c_str(), 1);
  ASSERT_NE(update, nullptr);
  ASSERT_TRUE(UpdateResourceA(update, "MEDIADATA", MAKEINTRESOURCEA(455), 0x400, archive.data(),
                              static_cast<DWORD>(archive.size())));
  ASSERT_TRUE(EndUpdateResourceA(update, 0));
  SetResourceModulePath(module.c_str());
}

std::string Extract(const char* name) {
  MemoryBlock block;
  MediaArchive::MapResource(&block, 455);
  // Both outputs start at 1 instead of zero, so the checks on failure prove that ExtractEntry
  // itself clears them.
  unsigned char* buffer = reinterpret_cast<unsigned char*>(1);
  unsigned int size = 1;
  if (!MediaArchive::ExtractEntry(&buffer, &size, name, &block, "")) {
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0u);
    return "<missing>";
  }
  EXPECT_EQ(block.offset, 0u);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  free(buffer);
  return bytes;
}

}  // namespace test
