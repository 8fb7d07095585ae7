// The one folder an export writes into, below the working folder W: made by
// the export itself (it carries the marker file), reached through no link.
// Copies land inside it only, never through a link, and come from inside W
// only, links followed; a refused or missing source is logged and skipped.
#pragma once

#include <string>

class ExportFolder {
 public:
  // Written into the folder when an export makes it; only a folder holding
  // it is ever deleted.
  static const char MarkerName[];

  // `folder` is relative to `workingFolder` (no trailing separator there)
  // and ends with a separator, as "\Out\" or "/SaverData/OUT\".
  ExportFolder(const std::string& workingFolder, const std::string& folder);

  // Makes the folder afresh, holding just the marker: a folder that holds
  // the marker, or nothing at all, is emptied; a missing one is made. False,
  // with the reason and nothing changed, when it is reached through a link or
  // holds anything without the marker.
  bool MakeFresh(std::string* message);
  // The full path of folder + name inside; false when it would lie outside,
  // pass through a link, or name anything but a file.
  bool Destination(const std::string& folder, const std::string& name, std::string* path) const;
  // The full path of W + folder + name, links followed; false when it is
  // no file or lies outside W.
  bool Source(const std::string& folder, const std::string& name, std::string* path) const;
  // Copies W + sourceFolder + sourceName to folder + name inside, creating
  // the folders; false, with a log line, when a check or the copy fails.
  bool CopyIn(const std::string& sourceName, const std::string& sourceFolder, const std::string& name,
              const std::string& folder);

  // The folder relative to W, as given.
  const std::string& Relative() const { return folder_; }
  // Its full path, without a trailing separator.
  const std::string& FullPath() const { return fullPath_; }

 private:
  bool ReachedWithoutLinks(std::string* message) const;
  bool EmptyOwnFolder(std::string* message) const;

  std::string working_;
  std::string realWorking_;
  std::string folder_;
  std::string fullPath_;
};
