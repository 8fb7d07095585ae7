// Archives built in code and installed as the "MEDIADATA" resource of a
// stand-in module file.
#pragma once

#include <string>

#include "engine/files/MediaArchive.h"

namespace test {

// Writes `archive` as resource MEDIADATA 455 of a module file and points the
// layer at it.
void InstallArchive(const std::string& archive);

// The entry's bytes through MapResource and ExtractEntry; "<missing>" when
// the extraction fails (the buffer and size are checked to be null and 0).
std::string Extract(const char* name);

}  // namespace test
