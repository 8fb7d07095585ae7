#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/system/ResourceTable.h"
#include "platform/system/System.h"

namespace {

struct PendingUpdate {
  std::string fileName;
  std::string image;
  std::vector<ResourceBytes> resources;
};

// The file split into its image and the resources of its table.
bool SplitFile(const std::string& path, std::string* image, std::vector<ResourceBytes>* resources) {
  std::string file;
  if (!ReadWholeFile(path, &file)) return false;
  std::vector<ResourceRecord> records;
  size_t tableStart = 0;
  const unsigned char* data = reinterpret_cast<const unsigned char*>(file.data());
  ParseResourceTable(data, file.size(), &records, &tableStart);
  resources->clear();
  for (const ResourceRecord& record : records) {
    resources->push_back({record.type, record.id, file.substr(record.offset, record.size)});
  }
  *image = file.substr(0, tableStart);
  return true;
}

bool IsNumericName(const char* name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

}  // namespace

HANDLE BeginUpdateResourceA(const char* fileName, BOOL deleteExistingResources) {
  if (!fileName) return nullptr;
  PendingUpdate* update = new PendingUpdate;
  update->fileName = fileName;
  if (!SplitFile(fileName, &update->image, &update->resources)) {
    delete update;
    return nullptr;
  }
  if (deleteExistingResources) update->resources.clear();
  return update;
}

BOOL UpdateResourceA(HANDLE handle, const char* type, const char* name, WORD language, const void* data,
                     DWORD size) {
  PendingUpdate* update = static_cast<PendingUpdate*>(handle);
  if (!update || !type || IsNumericName(type) || !IsNumericName(name)) return 0;
  if (strlen(type) == 0 || strlen(type) >= kResourceTypeLength) return 0;
  unsigned int id = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(name));
  std::vector<ResourceBytes>& resources = update->resources;
  auto found = resources.begin();
  while (found != resources.end() && !(found->id == id && strcasecmp(found->type.c_str(), type) == 0)) {
    ++found;
  }
  bool remove = !data || size == 0;
  if (remove) {
    if (found != resources.end()) resources.erase(found);
    return 1;
  }
  std::string bytes(static_cast<const char*>(data), size);
  if (found != resources.end()) {
    found->bytes = bytes;
  } else {
    resources.push_back({type, id, bytes});
  }
  return 1;
}

BOOL EndUpdateResourceA(HANDLE handle, BOOL discard) {
  PendingUpdate* update = static_cast<PendingUpdate*>(handle);
  if (!update) return 0;
  bool ok = true;
  if (!discard) {
    std::string file = update->image + BuildResourceTable(update->image.size(), update->resources);
    ok = ReplaceFileAtomically(update->fileName, file, 0755, false);
  }
  delete update;
  return ok ? 1 : 0;
}

// Mapped, not read: only the pages of the table at the end are touched.
bool EnumerateResources(const char* fileName, const ResourceVisitor& visit) {
  int fd = fileName ? open(fileName, O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0) return false;
  struct stat info;
  void* data = fstat(fd, &info) == 0 && info.st_size > 0
                   ? mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                   : MAP_FAILED;
  close(fd);
  if (data == MAP_FAILED) return false;
  std::vector<ResourceRecord> records;
  size_t tableStart = 0;
  bool parsed = ParseResourceTable(static_cast<const unsigned char*>(data), static_cast<size_t>(info.st_size),
                                   &records, &tableStart);
  munmap(data, static_cast<size_t>(info.st_size));
  if (!parsed) return false;
  for (const ResourceRecord& record : records) visit(record.type.c_str(), record.id, record.size);
  return true;
}
