#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

#include "platform/system/System.h"

namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `name` without regard to case.
std::string FindFolded(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return "";
  std::string found;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

// How many leading components exist as written: every folder above a path
// that exists does too, so the search runs from the deepest one up and the
// components it keeps need no lookup.
size_t ExistingPrefix(const std::vector<std::string>& parts) {
  for (size_t kept = parts.size() - 1; kept > 0; --kept) {
    std::string prefix = parts[0];
    for (size_t i = 1; i < kept; ++i) prefix += '/' + parts[i];
    if (prefix.empty() || Exists(prefix)) return kept;
  }
  return 0;
}

}  // namespace

std::string ResolvePath(const char* path) {
  if (!path) return "";
  std::string native(path);
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  if (native.empty() || Exists(native)) return native;
  std::vector<std::string> parts = SplitComponents(native);
  const size_t kept = ExistingPrefix(parts);
  std::string resolved;
  for (size_t i = 0; i < kept; ++i) resolved += parts[i] + '/';
  for (size_t i = kept; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string candidate = resolved + part;
    if (!part.empty() && part != "." && part != ".." && !Exists(candidate)) {
      std::string folded = FindFolded(resolved, part);
      if (!folded.empty()) candidate = resolved + folded;
    }
    resolved = candidate;
    if (i + 1 < parts.size()) resolved += '/';
  }
  return resolved;
}
