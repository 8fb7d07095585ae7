// Packs a folder into an old-format RAR archive with stored entries: the
// folder's own name is the first component of every entry name, folders are
// entries of their own, symbolic links and special files are never followed
// or packed.
#pragma once

#include <ctime>
#include <string>
#include <vector>

class ReplacementFile;

class FolderPacker {
 public:
  FolderPacker(const std::string& folder, bool recurse);

  // Writes the archive to `archivePath` (through a temporary file renamed
  // into place, so a failed run leaves no partial archive; not synced, as
  // its readers take it at once). Each file streams through one small
  // buffer, its CRC taken on the way. False on any error.
  bool Write(const std::string& archivePath);
  // Deletes the packed files, then the folders they leave empty, deepest first.
  void DeletePacked() const;

  const std::string& Error() const { return error_; }

 private:
  struct Item {
    std::string path;
    std::string entryName;
    bool isFolder;
    time_t modified;
  };
  void Collect(const std::string& path, const std::string& entryName, bool descend);
  bool AppendFile(const Item& item, ReplacementFile* archive, char* buffer, size_t bufferSize);
  bool Fail(const std::string& message);

  std::vector<Item> items_;
  std::string error_;
};
