// Feeds arbitrary bytes to the reader of the resource table that ends an
// executable, as the file itself: every record it accepts must lie within
// the file before the table, the listing must agree with it, and the file
// rewritten through the resource updater (one resource written twice) must
// read back with every other resource's bytes as they were.
#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system/ResourceTable.h"
#include "platform/system/System.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

const char kAddedType[] = "FUZZ";
const unsigned kAddedId = 7;
const char kAddedBytes[] = "added by the fuzzer";

struct Expected {
  std::string type;
  unsigned id;
  std::string bytes;
};

std::vector<ResourceRecord> CheckedTable(const std::string& file) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(file.data());
  std::vector<ResourceRecord> records;
  size_t tableStart = 0;
  const bool parsed = ParseResourceTable(bytes, file.size(), &records, &tableStart);
  if (!parsed && (!records.empty() || tableStart != file.size())) abort();
  for (const ResourceRecord& record : records) {
    if (record.offset < tableStart || record.offset + uint64_t(record.size) > file.size()) abort();
    if (record.type.empty() || record.type.size() >= kResourceTypeLength) abort();
  }
  return records;
}

// The old resources in their order with their bytes; the update's resource
// takes the place of the first of its type (in any case) and id, or ends
// the table.
std::vector<Expected> ExpectedTable(const std::string& file, const std::vector<ResourceRecord>& records) {
  std::vector<Expected> expected;
  bool replaced = false;
  for (const ResourceRecord& record : records) {
    expected.push_back({record.type, record.id, file.substr(record.offset, record.size)});
    if (!replaced && record.id == kAddedId && strcasecmp(record.type.c_str(), kAddedType) == 0) {
      expected.back().bytes = kAddedBytes;
      replaced = true;
    }
  }
  if (!replaced) expected.push_back({kAddedType, kAddedId, kAddedBytes});
  return expected;
}

void CheckRewritten(const std::vector<Expected>& expected, const std::string& after) {
  const std::vector<ResourceRecord> now = CheckedTable(after);
  if (now.size() != expected.size()) abort();
  for (size_t i = 0; i < now.size(); ++i) {
    if (now[i].type != expected[i].type || now[i].id != expected[i].id) abort();
    if (after.compare(now[i].offset, now[i].size, expected[i].bytes) != 0) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = test::FuzzTempPath("resources-fuzz-");
  const std::string file(reinterpret_cast<const char*>(data), size);
  const std::vector<ResourceRecord> records = CheckedTable(file);
  if (!test::WriteFuzzInput(path, data, size)) return 0;
  size_t visited = 0;
  const bool listed = EnumerateResources(path.c_str(), [&](const char*, unsigned, DWORD) { ++visited; });
  if (listed ? visited != records.size() : !records.empty()) abort();
  HANDLE update = BeginUpdateResourceA(path.c_str(), 0);
  if (!update) abort();
  const char* id = reinterpret_cast<const char*>(static_cast<uintptr_t>(kAddedId));
  // Written twice: the second replaces the first in its place.
  UpdateResourceA(update, kAddedType, id, 0, "first", 5);
  UpdateResourceA(update, kAddedType, id, 0, kAddedBytes, sizeof kAddedBytes - 1);
  if (!EndUpdateResourceA(update, 0)) abort();
  std::string after;
  if (!ReadWholeFile(path, &after)) abort();
  CheckRewritten(ExpectedTable(file, records), after);
  return 0;
}
