/*
 * Points resource lookup at the given executable, maps its archive, walks the linked list of
 * entries and copies each extracted file into a map.
 */
#include "tests/support/scene/EmbeddedArchive.h"

#include <cstdlib>

#include "engine/files/MediaArchive.h"
#include "engine/files/RarArchiveWriter.h"
#include "platform/system/System.h"

namespace test {

std::map<std::string, std::string> EmbeddedArchiveFiles(const std::string& executable) {
  std::map<std::string, std::string> files;
  SetResourceModulePath(executable.c_str());
  MemoryBlock block;
  MediaArchive::MapResource(&block, MediaArchive::kResourceId);
  ArchiveEntryInfo* first = nullptr;
  MediaArchive::ListEntries(&block, &first);
  for (ArchiveEntryInfo* entry = first; entry; entry = entry->next) {
    if (entry->attributes & RarArchiveWriter::kFolderAttribute) continue;
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    if (MediaArchive::ExtractEntry(&bytes, &size, entry->name, &block, "")) {
      files[entry->name] = std::string(reinterpret_cast<char*>(bytes), size);
    }
    // The buffer is this loop's to free once its bytes are copied. It starts as null, which free
    // accepts, in case ExtractEntry sets nothing.
    free(bytes);
  }
  MediaArchive::FreeEntryList(first);
  SetResourceModulePath(nullptr);
  return files;
}

}  // namespace test
