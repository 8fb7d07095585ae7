/*
 * Reads and writes the resource table at the end of a file. Parsing goes backwards: the footer has
 * a fixed size and gives the directory's place and count, and the records then give the places of
 * the bytes. Building lays out the same fields in the same order. It only computes offsets, so its
 * caller must write the image and the resources' bytes in the order of the list.
 */
#include "platform/system/ResourceTable.h"

#include <cstring>

namespace {

const char kMagic[4] = {'T', 'S', 'R', 'T'};
const uint32_t kVersion = 1;

// Put together byte by byte, so neither alignment nor the machine's byte order matters: 10 02 00
// 00 (hex) reads as 528.
uint32_t ReadU32(const unsigned char* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

void AppendU32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

bool ParseRecord(const unsigned char* at, size_t directoryOffset, ResourceRecord* record) {
  const char* type = reinterpret_cast<const char*>(at);
  size_t length = strnlen(type, kResourceTypeLength);
  // A type that fills all 32 bytes has no ending zero and is refused, as is an empty one.
  if (length == 0 || length == kResourceTypeLength) return false;
  record->type.assign(type, length);
  record->id = ReadU32(at + kResourceTypeLength);
  record->offset = ReadU32(at + kResourceTypeLength + 4);
  record->size = ReadU32(at + kResourceTypeLength + 8);
  // Subtracting avoids a sum that could wrap. With the directory at 1000, an offset of 900 allows
  // at most 100 bytes.
  return record->offset <= directoryOffset && record->size <= directoryOffset - record->offset;
}

}  // namespace

bool ParseResourceTable(const unsigned char* file, size_t size, std::vector<ResourceRecord>* records,
                        size_t* tableStart) {
  records->clear();
  *tableStart = size;
  if (!file || size < kResourceFooterSize) return false;
  const unsigned char* footer = file + size - kResourceFooterSize;
  if (memcmp(footer, kMagic, 4) != 0 || ReadU32(footer + 4) != kVersion) return false;
  uint64_t directoryOffset = ReadU32(footer + 8);
  uint64_t count = ReadU32(footer + 12);
  // Summed in 64 bits, so large 32-bit fields cannot wrap. The exact match also bounds `count` by
  // the file's size before memory is taken for it: 1000 + 2 * 44 + 16 needs a file of 1104 bytes.
  if (directoryOffset + count * kResourceRecordSize + kResourceFooterSize != size) return false;
  size_t start = directoryOffset;
  std::vector<ResourceRecord> parsed(count);
  for (uint64_t i = 0; i < count; ++i) {
    if (!ParseRecord(file + directoryOffset + i * kResourceRecordSize, directoryOffset, &parsed[i])) {
      return false;
    }
    if (parsed[i].offset < start) start = parsed[i].offset;
  }
  // Handed over only when every record is valid; until then the caller's list stays empty.
  records->swap(parsed);
  *tableStart = start;
  return true;
}

std::string BuildResourceDirectory(size_t imageSize, const std::vector<ResourcePiece>& resources) {
  std::string directory;
  size_t offset = imageSize;
  for (const ResourcePiece& resource : resources) {
    // Cut to 31 characters, so that at least one zero follows, as ParseRecord demands.
    std::string type = resource.type.substr(0, kResourceTypeLength - 1);
    type.resize(kResourceTypeLength, '\0');
    directory += type;
    AppendU32(directory, resource.id);
    AppendU32(directory, static_cast<uint32_t>(offset));
    AppendU32(directory, static_cast<uint32_t>(resource.size));
    offset += resource.size;
  }
  directory.append(kMagic, 4);
  AppendU32(directory, kVersion);
  // By now `offset` is past the last resource, where the directory begins: an image of 1000 with
  // pieces of 20 and 30 gives 1000, 1020 and then 1050.
  AppendU32(directory, static_cast<uint32_t>(offset));
  AppendU32(directory, static_cast<uint32_t>(resources.size()));
  return directory;
}
