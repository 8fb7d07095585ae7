// The RAR block walk over arbitrary bytes: listing, then extracting every
// listed entry by its name.
#include <cstdint>
#include <cstdlib>

#include "engine/files/MediaArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryBlock block;
  block.data = data;
  block.size = static_cast<uint32_t>(size);
  ArchiveEntryInfo* first = nullptr;
  MediaArchive::ListEntries(&block, &first);
  int extracted = 0;
  for (ArchiveEntryInfo* info = first; info && extracted < 8; info = info->next, ++extracted) {
    unsigned char* buffer = nullptr;
    unsigned int length = 0;
    if (MediaArchive::ExtractEntry(&buffer, &length, info->name, &block, "")) free(buffer);
  }
  MediaArchive::FreeEntryList(first);
  return 0;
}
