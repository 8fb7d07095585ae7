// The content archive carried by the executable as resource "MEDIADATA" 455:
// mapping it, extracting one entry at a time into a malloc'ed buffer, listing
// its entries, and the round trip through a temporary file for readers that
// need a path (a file in memory, with no name on disk). No state is kept
// between calls.
#pragma once

#include <cstdint>
#include <functional>

// The archive bytes as mapped; the block does not own them.
struct MemoryBlock {
  const unsigned char* data = nullptr;
  uint32_t size = 0;
  uint32_t offset = 0;
};

// One record of the entry list; the list and each name are malloc'ed.
struct ArchiveEntryInfo {
  char* name;
  unsigned int nameLength;
  uint32_t packedSize;
  uint32_t unpackedSize;
  unsigned int hostSystem;
  uint32_t crc;
  uint32_t fileTime;
  unsigned int unpackVersion;
  unsigned int method;
  uint32_t attributes;
  ArchiveEntryInfo* next;
};

class MediaArchive {
 public:
  static constexpr int kResourceId = 455;
  // Names compare on their first kNameLength characters.
  static constexpr int kNameLength = 512;

  // The block stays empty (null, 0, 0) when the resource is missing.
  static void MapResource(MemoryBlock* block, int resourceId);
  // Nonzero when the entry was found and its bytes are sound; then *buffer
  // (free it with free) holds exactly *size bytes. Else null and 0.
  static int ExtractEntry(unsigned char** buffer, unsigned int* size, const char* entryName,
                          MemoryBlock* block, const char* password);
  // The number of entries, folders included, and their list in archive order.
  static int ListEntries(MemoryBlock* block, ArchiveEntryInfo** first);
  static void FreeEntryList(ArchiveEntryInfo* first);
  // Puts the entry into a new file in memory named from `prefix`, hands its
  // path to `consumer` and drops the file when the consumer returns. It has
  // no name on disk, so nothing is left behind whatever ends the process.
  // False, with no file made, when the entry is missing or the file cannot
  // be written.
  static bool ExtractToTempFile(const char* entryName, const char* prefix,
                                const std::function<void(const char* path)>& consumer);

  // Both names folded: "/" and "\" become "_", letters upper case.
  static bool NamesMatch(const char* requested, const char* stored);
};
