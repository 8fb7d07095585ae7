// Helpers for the SoundManager tests: a module file carrying an audio
// library and an archive as resources, the calls a recording library got,
// and the temporary files left behind.
#pragma once

#include <dirent.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/MediaArchive.h"
#include "engine/files/RarArchiveWriter.h"
#include "tests/support/TestSupport.h"

namespace test {

typedef std::vector<std::pair<std::string, std::string>> ArchiveEntries;

// Makes the file the resource lookups read: "BASS" 471 holds the bytes of
// `library` (none when empty), "MEDIADATA" 455 an archive of the entries.
inline void UseSoundModule(const std::string& library, const ArchiveEntries& entries) {
  std::string path = TempFolder() + "/module.bin";
  WriteFile(path, "module image");
  HANDLE update = BeginUpdateResourceA(path.c_str(), 0);
  if (!library.empty()) {
    std::string bytes = ReadFile(library);
    UpdateResourceA(update, "BASS", MAKEINTRESOURCEA(471), 0, bytes.data(), static_cast<DWORD>(bytes.size()));
  }
  RarArchiveWriter archive;
  for (const auto& entry : entries) archive.AddFile(entry.first, entry.second, 0);
  std::string archiveBytes = archive.Bytes();
  UpdateResourceA(update, "MEDIADATA", MAKEINTRESOURCEA(MediaArchive::kResourceId), 0, archiveBytes.data(),
                  static_cast<DWORD>(archiveBytes.size()));
  EndUpdateResourceA(update, 0);
  SetResourceModulePath(path.c_str());
}

// Files in the temporary folder whose names start with "bas".
inline int TempLibraryFiles() {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  int count = 0;
  if (DIR* dir = opendir(folder)) {
    while (dirent* entry = readdir(dir)) count += std::string(entry->d_name).rfind("bas", 0) == 0;
    closedir(dir);
  }
  return count;
}

// The lines the recording library wrote, in order.
inline std::vector<std::string> LibraryCalls() {
  std::vector<std::string> lines;
  std::string all = ReadFile("audiolib-calls.txt");
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    lines.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace test
