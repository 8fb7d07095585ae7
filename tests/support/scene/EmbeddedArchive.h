// The content archive an executable carries (resource "MEDIADATA" 455), read
// through MediaArchive as the executable itself would read it.
#pragma once

#include <map>
#include <string>

namespace test {

// Every file entry (folders left out) by its stored name, with its bytes;
// empty when the executable carries no archive.
std::map<std::string, std::string> EmbeddedArchiveFiles(const std::string& executable);

}  // namespace test
