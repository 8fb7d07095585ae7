/*
 * Prepares one output folder for an export and vets each file copied into it. MakeFresh comes
 * first: it creates the folder or empties it, telling an export's folder from a foreign one by the
 * marker file. CopyIn then passes each file through Source and Destination and copies only when
 * both agree. Destinations are judged against fullPath_ in normalized form, sources against
 * realWorking_ with links resolved.
 */
#include "editor/ExportFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/files/FolderHelpers.h"
#include "engine/files/LogFile.h"
#include "platform/system/System.h"

namespace fs = std::filesystem;

const char ExportFolder::MarkerName[] = ".tessary-export";

namespace {

const char kMarkerText[] =
    "Made by a Tessary export; the next export deletes this folder and makes it again.\n";

// Compares whole components between either kind of separator, so "a\..\b" is caught while "a..b"
// passes. Callers give it the raw text, because normalizing folds "a/../b" into "b" and hides the
// step up.
bool HasParentComponent(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    if (end - start == 2 && path.compare(start, 2, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

// Folds "." and ".." by text alone, without looking at the disk, and drops trailing slashes, so
// that "/w/Out/" and "/w/Out" compare equal. A lone "/" is kept.
std::string Normal(const std::string& path) {
  std::string normal = fs::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// What lies at the path itself, links not followed: 0 when nothing does.
mode_t EntryType(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

bool WriteMarker(const std::string& folder) {
  // O_CREAT with O_EXCL fails when anything already has the marker's name, a link included, so an
  // existing entry is never overwritten.
  int fd = open((folder + "/" + ExportFolder::MarkerName).c_str(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The terminating zero counted by sizeof stays out of the file.
  ssize_t length = sizeof kMarkerText - 1;
  bool written = write(fd, kMarkerText, length) == length;
  // close stands first so that the descriptor is released even when the write fell short.
  return close(fd) == 0 && written;
}

// A folder without the marker is the export's own only while it is empty:
// the moment between its making and its marker's.
bool MarkEmptyFolder(const std::string& folder, std::string* message) {
  std::error_code error;
  // A folder whose contents cannot be read is refused like one that holds something.
  if (!fs::is_empty(folder, error) || error) {
    *message = "The output folder " + folder +
               " exists and was not made by an export; it is left alone. Name another OutDirectory.";
    return false;
  }
  if (WriteMarker(folder)) return true;
  *message = "The output folder " + folder + " could not be made.";
  return false;
}

}  // namespace

// realWorking_ stays empty when the working folder cannot be resolved, and Source then refuses
// every file.
ExportFolder::ExportFolder(const std::string& workingFolder, const std::string& folder)
    : working_(workingFolder),
      realWorking_(RealPath(workingFolder)),
      folder_(folder),
      fullPath_(Normal(ResolvePath((workingFolder + "\\" + folder).c_str()))) {}

// Every folder from W down to this one that exists already is a real folder.
bool ExportFolder::ReachedWithoutLinks(std::string* message) const {
  fs::path relative = fs::path(fullPath_).lexically_relative(Normal(working_));
  // With "/w" as the working folder, "/w/SaverData/OUT" gives the relative path "SaverData/OUT". A
  // result of "." would be the working folder itself, which must never be emptied as an output
  // folder.
  if (HasParentComponent(folder_) || relative.empty() || *relative.begin() == ".." || relative == ".") {
    *message = "The output folder " + fullPath_ + " does not lie below the working folder.";
    return false;
  }
  fs::path at = Normal(working_);
  for (const fs::path& component : relative) {
    at /= component;
    mode_t type = EntryType(at.string());
    // An absent component ends the walk, since nothing can lie below it.
    if (type == 0) return true;
    if (type != S_IFDIR) {
      *message = "The output folder " + fullPath_ + " would be reached through " + at.string() +
                 ", which is a link or no folder.";
      return false;
    }
  }
  return true;
}

// The folder is made before its marker, so an empty one is taken as the
// export's own too; an existing one is emptied around its marker, which
// stays. Whatever moment ends an export, the next one knows the folder.
bool ExportFolder::MakeFresh(std::string* message) {
  // Links are ruled out before either branch changes the disk; otherwise the emptying or the
  // making could happen somewhere else.
  if (!ReachedWithoutLinks(message)) return false;
  if (EntryType(fullPath_) == S_IFDIR) return EmptyOwnFolder(message);
  std::error_code error;
  fs::create_directories(fullPath_, error);
  if (error || !WriteMarker(fullPath_)) {
    *message = "The output folder " + fullPath_ + " could not be made.";
    return false;
  }
  return true;
}

bool ExportFolder::EmptyOwnFolder(std::string* message) const {
  // Only a regular file counts as the marker. A link of that name does not, and because it also
  // makes the folder non-empty, MarkEmptyFolder then refuses.
  if (EntryType(fullPath_ + "/" + MarkerName) != S_IFREG && !MarkEmptyFolder(fullPath_, message))
    return false;
  // Entries are collected before the first is deleted, because the standard leaves open whether a
  // running directory iterator notices removals.
  std::vector<fs::path> leaves;
  std::error_code error;
  for (fs::directory_iterator entry(fullPath_, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->path().filename() != MarkerName) leaves.push_back(entry->path());
  }
  bool emptied = !error;
  // The deletion stands left of &&, so the remaining entries are still tried after one has failed.
  for (const fs::path& leaf : leaves) emptied = DeleteFolderTree(leaf.c_str()) && emptied;
  if (!emptied) *message = "The output folder " + fullPath_ + " of the last export could not be emptied.";
  return emptied;
}

bool ExportFolder::Destination(const std::string& folder, const std::string& name, std::string* path) const {
  if (name.empty() || HasParentComponent(folder + name)) return false;
  const std::string full = Normal(ResolvePath((working_ + "\\" + folder_ + folder + name).c_str()));
  fs::path relative = fs::path(full).lexically_relative(fullPath_);
  if (relative.empty() || *relative.begin() == ".." || relative == ".") return false;
  fs::path at = fullPath_;
  // The output folder has to exist by now, so MakeFresh must have run before the first copy.
  if (EntryType(fullPath_) != S_IFDIR) return false;
  for (auto component = relative.begin(); component != relative.end(); ++component) {
    at /= *component;
    mode_t type = EntryType(at.string());
    if (type == 0) break;
    bool last = std::next(component) == relative.end();
    // For "Data\Clock\" and "Table.tga", Data and Clock must be real folders and Table.tga a
    // regular file, as far as they exist. Links fail both tests because EntryType does not follow
    // them.
    if (type != (last ? S_IFREG : S_IFDIR)) return false;
  }
  *path = full;
  return true;
}

bool ExportFolder::Source(const std::string& folder, const std::string& name, std::string* path) const {
  if (name.empty() || HasParentComponent(folder + name) || realWorking_.empty()) return false;
  const std::string real = RealPath(ResolvePath((working_ + "\\" + folder + name).c_str()));
  struct stat info;
  if (real.empty() || stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // The added slash makes the comparison end at a whole folder name: with "/w" as the working
  // folder, "/w2/a.jpg" does not pass.
  if (real.compare(0, realWorking_.size() + 1, realWorking_ + "/") != 0) return false;
  *path = real;
  return true;
}

bool ExportFolder::CopyIn(const std::string& sourceName, const std::string& sourceFolder,
                          const std::string& name, const std::string& folder) {
  std::string source, destination;
  // Null until a step refuses, so it serves both as the log's reason and as the result.
  const char* refusal = nullptr;
  if (!Source(sourceFolder, sourceName, &source)) {
    refusal = "missing, no file or outside the working folder";
  } else if (!Destination(folder, name, &destination)) {
    refusal = "its destination lies outside the output folder or behind a link";
  } else if (!CopyFileCreatingFolders(sourceName.c_str(), sourceFolder.c_str(), name.c_str(),
                                      (folder_ + folder).c_str())) {
    refusal = "the copy failed";
  }
  if (refusal) g_Log.Write("Export: %s%s not copied: %s", sourceFolder.c_str(), sourceName.c_str(), refusal);
  return !refusal;
}
