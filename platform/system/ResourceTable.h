// The appended resource table, shared by the resource loader and the
// resource updater. Little-endian; offsets are from the start of the file.
//   resource bytes ...
//   directory: count records of { char type[32] (zero padded), u32 id, u32 offset, u32 size }
//   footer:    { char magic[4] "TSRT", u32 version 1, u32 directory offset, u32 count }
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ResourceRecord {
  std::string type;
  uint32_t id;
  uint32_t offset;
  uint32_t size;
  // Where the bytes are, once the file is mapped.
  const unsigned char* bytes = nullptr;
};

const size_t kResourceTypeLength = 32;
const size_t kResourceRecordSize = kResourceTypeLength + 12;
const size_t kResourceFooterSize = 16;

// The records of the table that ends `file`, and where the table starts (the
// end of the image before it). False when the file ends in no valid table;
// `tableStart` is then the file's size.
bool ParseResourceTable(const unsigned char* file, size_t size, std::vector<ResourceRecord>* records,
                        size_t* tableStart);

// One resource of a table being written; its bytes lie elsewhere: in a
// buffer of the writer's (`data`), or else in the open file `source` from
// `fileOffset` on.
struct ResourcePiece {
  std::string type;
  uint32_t id;
  const char* data;
  size_t size;
  int source = -1;
  uint64_t fileOffset = 0;
};

// The directory and footer that end a file whose image of `imageSize` bytes
// is followed by the resources' bytes, in order.
std::string BuildResourceDirectory(size_t imageSize, const std::vector<ResourcePiece>& resources);
