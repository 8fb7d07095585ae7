/*
 * Picks a way to unpack by the entry's method and version, and gives out a buffer only after its
 * CRC-32 has matched. The entry must come from a RarBlockReader over the same archive bytes,
 * because its offsets and packed size are used here without another bounds check. Every refusal
 * gives null, and an unsupported version is also logged.
 */
#include "engine/files/RarEntryUnpacker.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/LogFile.h"

namespace {

// A one-entry archive around the entry's header and data, so that libarchive
// sees nothing but the entry asked for.
std::string SingleEntryArchive(const unsigned char* archive, const RarEntryHeader& entry) {
  static const unsigned char kArchiveHeader[13] = {0xCF, 0x90, 0x73, 0x00, 0x00, 0x0D, 0x00,
                                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  std::string bytes(reinterpret_cast<const char*>(RarBlockReader::kMarker), sizeof RarBlockReader::kMarker);
  bytes.append(reinterpret_cast<const char*>(kArchiveHeader), sizeof kArchiveHeader);
  // One append is enough because the packed data directly follows the header in the archive.
  bytes.append(reinterpret_cast<const char*>(archive + entry.headerOffset),
               entry.headerSize + entry.packedSize);
  return bytes;
}

bool MatchesCrc(const unsigned char* bytes, const RarEntryHeader& entry) {
  return crc32(0, bytes, entry.unpackedSize) == entry.crc;
}

// malloc(0) may give null; a found empty entry still gets a buffer.
unsigned char* AllocateEntry(size_t size) { return static_cast<unsigned char*>(malloc(size ? size : 1)); }

}  // namespace

unsigned char* RarEntryUnpacker::Unpack(const unsigned char* archive, const RarEntryHeader& entry) {
  if (entry.IsFolder() || entry.IsUnreadable()) return nullptr;
  // Tested before the version, so stored entries of older versions are still read, such as the
  // version 20 ones RarArchiveWriter makes.
  if (entry.method == kStoredMethod) return CopyStored(archive, entry);
  if (entry.unpackVersion < kFirstSupportedVersion) {
    g_Log.Write("Archive entry %s: unsupported compression (unpack version %d)", entry.name.c_str(),
                entry.unpackVersion);
    return nullptr;
  }
  return UnpackWithLibarchive(archive, entry);
}

unsigned char* RarEntryUnpacker::CopyStored(const unsigned char* archive, const RarEntryHeader& entry) {
  // The reader checked the packed size against the archive; equality extends that bound to
  // unpackedSize, which the checksum and the copy read by.
  if (entry.packedSize != entry.unpackedSize) return nullptr;
  const unsigned char* data = archive + entry.dataOffset;
  if (!MatchesCrc(data, entry)) return nullptr;
  unsigned char* buffer = AllocateEntry(entry.unpackedSize);
  if (buffer) memcpy(buffer, data, entry.unpackedSize);
  return buffer;
}

unsigned char* RarEntryUnpacker::UnpackWithLibarchive(const unsigned char* archive,
                                                      const RarEntryHeader& entry) {
  // The limit is 268435456 bytes. Stored entries need none, as their size is bounded by the
  // archive itself.
  if (entry.unpackedSize > kLargestPackedEntry) return nullptr;
  // libarchive reads from this string without copying it, so it must outlive the reader.
  std::string single = SingleEntryArchive(archive, entry);
  struct archive* reader = archive_read_new();
  archive_read_support_format_rar(reader);
  unsigned char* buffer = nullptr;
  archive_entry* header = nullptr;
  if (archive_read_open_memory(reader, single.data(), single.size()) == ARCHIVE_OK &&
      archive_read_next_header(reader, &header) == ARCHIVE_OK) {
    buffer = AllocateEntry(entry.unpackedSize);
    la_ssize_t got = buffer ? archive_read_data(reader, buffer, entry.unpackedSize) : -1;
    // A failed allocation yields -1, which no size under the limit equals, so the checksum never
    // sees a null buffer. A short read is rejected the same way, before unset bytes are examined.
    if (got != static_cast<la_ssize_t>(entry.unpackedSize) || !MatchesCrc(buffer, entry)) {
      free(buffer);
      buffer = nullptr;
    }
  }
  archive_read_free(reader);
  return buffer;
}
