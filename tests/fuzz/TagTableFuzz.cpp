// Feeds arbitrary bytes to the tag table's INI reader as a tag file in the
// working folder, then expands texts with the tags it read. Whatever the
// file's "numtags" says, loading costs no more than the file; names, texts
// and the expanded result stay within their fields.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/TagTable.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

void CheckExpanded(TagTable& table, const char* text) {
  if (strlen(table.Expand(text)) >= TagTable::ResultSize) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string name = "tags-fuzz-" + std::to_string(getpid()) + ".ini";
  if (!test::WriteFuzzInput(name, data, size)) return 0;
  TagTable table;
  table.Load(name.c_str());
  table.Load(name.c_str());
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* sample : {"$A$ and $color$", "$", "a$b", "$$$$", ""}) CheckExpanded(table, sample);
  CheckExpanded(table, text.c_str());
  return 0;
}
