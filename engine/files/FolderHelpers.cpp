/*
 * Copies one file from the working folder into a path made on demand under it, and deletes folder
 * trees. Both jobs refuse ".." components before they change the disk; deletion also resolves the
 * parent folders, so a linked folder on the way cannot lead it outside. Copying makes missing
 * levels from the top down, then hands the bytes to a ReplacementFile that is committed only when
 * the append succeeded.
 */
#include "engine/files/FolderHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/system/ReplacementFile.h"
#include "platform/system/System.h"

namespace fs = std::filesystem;

namespace {

std::string WorkingFolder() {
  std::error_code error;
  return fs::current_path(error).string();
}

// Compares whole components between either kind of separator: a/../b is refused, a..b is not.
bool HasParentComponent(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return true;
    start = end + 1;
  }
  return false;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// True when `path` names something strictly below the working folder; the
// folders above it are resolved, the last component is taken as it stands.
bool IsBelowWorkingFolder(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error).lexically_normal();
  if (error) return false;
  if (!absolute.has_filename()) absolute = absolute.parent_path();
  fs::path parent = fs::weakly_canonical(absolute.parent_path(), error);
  fs::path working = fs::weakly_canonical(WorkingFolder(), error);
  if (error || absolute.filename().empty()) return false;
  // With /work as working folder, /work/a has the parent /work, which gives "." and passes; /work
  // itself has the parent /, which gives ".." and is refused.
  fs::path relative = parent.lexically_relative(working);
  return !relative.empty() && *relative.begin() != "..";
}

void DeleteEntries(const fs::path& folder, std::error_code& error) {
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    // The link's own status is read, so a linked folder is removed as an entry instead of being
    // entered.
    fs::file_status status = entry->symlink_status(error);
    if (error) return;
    if (fs::is_directory(status)) {
      DeleteEntries(entry->path(), error);
      if (error) return;
    }
    fs::remove(entry->path(), error);
  }
}

// Where the folders of `tail` below `working` start to be made: past its
// end when the destination's own folder is there already.
size_t FolderMissingFrom(const std::string& working, const std::string& tail) {
  size_t last = tail.find_last_of("\\/");
  if (last == 0 || last == std::string::npos) return 0;
  std::error_code ignored;
  return fs::is_directory(ResolvePath((working + tail.substr(0, last)).c_str()), ignored) ? tail.size() : 0;
}

// The destination is replaced whole, never written through a link at its
// name; a new one gets the source's mode.
bool CopyReplacing(const std::string& source, const std::string& destination) {
  int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return false;
  struct stat info;
  bool copied = fstat(from, &info) == 0 && S_ISREG(info.st_mode);
  if (copied) {
    ReplacementFile to(destination, info.st_mode & 0777);
    copied = to.AppendFrom(from, 0, static_cast<uint64_t>(info.st_size)) && to.Commit(false);
  }
  close(from);
  return copied;
}

}  // namespace

bool CopyFileCreatingFolders(const char* sourceName, const char* sourceFolder, const char* destinationName,
                             const char* destinationFolder) {
  std::string parts[] = {sourceName, sourceFolder, destinationName, destinationFolder};
  for (const std::string& part : parts) {
    if (HasParentComponent(part)) return false;
  }
  std::string working = WorkingFolder();
  // destinationFolder must end in a separator unless it is empty, as the name is joined straight
  // on.
  std::string tail = std::string("\\") + destinationFolder + destinationName;
  // For \Out\Data\a.emd this makes \Out at index 4 and \Out\Data at index 9; index 0 is the
  // working folder itself. A level may exist already, so the result is ignored.
  for (size_t i = FolderMissingFrom(working, tail); i < tail.size(); ++i) {
    if (IsSeparator(tail[i]) && i > 0) {
      std::error_code ignored;
      fs::create_directory(ResolvePath((working + tail.substr(0, i)).c_str()), ignored);
    }
  }
  std::string source = ResolvePath((working + "\\" + sourceFolder + sourceName).c_str());
  return CopyReplacing(source, ResolvePath((working + tail).c_str()));
}

bool DeleteFolderTree(const char* folder) {
  if (!folder || !*folder || HasParentComponent(folder)) return false;
  fs::path path = ResolvePath(folder);
  // With a trailing separator the status call would look through a link to its target, so the link
  // itself could not be removed.
  while (path.string().size() > 1 && IsSeparator(path.string().back()))
    path = path.string().substr(0, path.string().size() - 1);
  if (path == "/" || !IsBelowWorkingFolder(path)) return false;
  std::error_code error;
  fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::exists(status)) return false;
  // Contents go first because remove takes only empty folders; the first error ends the work and
  // leaves the rest in place.
  if (fs::is_directory(status)) DeleteEntries(path, error);
  if (error) return false;
  return fs::remove(path, error) && !error;
}
