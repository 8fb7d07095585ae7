// Unpacks one entry found by the RarBlockReader into a malloc'ed buffer:
// stored entries are copied, entries packed with the RAR 2.9 method go
// through libarchive; either way the bytes must match the header's CRC-32.
#pragma once

#include "engine/files/RarBlockReader.h"

class RarEntryUnpacker {
 public:
  // The entry's bytes in a buffer of exactly its unpacked size (the caller
  // frees it), or null when the entry cannot be read or fails its CRC.
  static unsigned char* Unpack(const unsigned char* archive, const RarEntryHeader& entry);

  static constexpr uint8_t kStoredMethod = 0x30;
  static constexpr uint8_t kFirstSupportedVersion = 29;
  // A packed entry claiming more is taken for a lying header, not allocated.
  static constexpr uint32_t kLargestPackedEntry = 256u << 20;

 private:
  static unsigned char* CopyStored(const unsigned char* archive, const RarEntryHeader& entry);
  static unsigned char* UnpackWithLibarchive(const unsigned char* archive, const RarEntryHeader& entry);
};
