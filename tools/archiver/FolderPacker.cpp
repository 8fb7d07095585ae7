#include "tools/archiver/FolderPacker.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/files/RarArchiveWriter.h"
#include "platform/system/System.h"

namespace {

std::string LastComponent(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> SortedNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

uint32_t DosTime(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return 0;
  struct tm local;
  if (!localtime_r(&info.st_mtime, &local) || local.tm_year < 80) return (1 << 21) | (1 << 16);
  return uint32_t(local.tm_year - 80) << 25 | uint32_t(local.tm_mon + 1) << 21 |
         uint32_t(local.tm_mday) << 16 | uint32_t(local.tm_hour) << 11 | uint32_t(local.tm_min) << 5 |
         uint32_t(local.tm_sec / 2);
}

}  // namespace

FolderPacker::FolderPacker(const std::string& folder, bool recurse) {
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    Fail("not a folder: " + folder);
    return;
  }
  items_.push_back({folder, LastComponent(folder), true});
  for (const std::string& name : SortedNames(folder)) {
    Collect(folder + "/" + name, items_.front().entryName + "\\" + name, recurse);
  }
}

void FolderPacker::Collect(const std::string& path, const std::string& entryName, bool descend) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return;
  if (S_ISREG(info.st_mode)) {
    items_.push_back({path, entryName, false});
  } else if (S_ISDIR(info.st_mode) && descend) {
    items_.push_back({path, entryName, true});
    for (const std::string& name : SortedNames(path))
      Collect(path + "/" + name, entryName + "\\" + name, true);
  }
}

bool FolderPacker::Fail(const std::string& message) {
  if (error_.empty()) error_ = message;
  return false;
}

bool FolderPacker::Write(const std::string& archivePath) {
  if (!error_.empty()) return false;
  RarArchiveWriter writer;
  for (const Item& item : items_) {
    if (item.isFolder) {
      writer.AddFolder(item.entryName, DosTime(item.path));
      continue;
    }
    std::string bytes;
    if (!ReadWholeFile(item.path, &bytes)) return Fail("cannot read " + item.path);
    if (!writer.AddFile(item.entryName, bytes, DosTime(item.path))) return Fail("cannot store " + item.path);
  }
  if (!ReplaceFileAtomically(archivePath, writer.Bytes(), 0666, false)) {
    return Fail("cannot write " + archivePath + ": " + strerror(errno));
  }
  return true;
}

void FolderPacker::DeletePacked() const {
  for (const Item& item : items_) {
    if (!item.isFolder) unlink(item.path.c_str());
  }
  for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
    if (item->isFolder) rmdir(item->path.c_str());
  }
}
