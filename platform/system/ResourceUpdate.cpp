#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/system/FileReplace.h"
#include "platform/system/ResourceTable.h"
#include "platform/system/System.h"

namespace {

// The file as it was, mapped; the resources to write, each pointing into the
// mapping or into bytes an update gave.
struct PendingUpdate {
  std::string fileName;
  const char* mapped = nullptr;
  size_t mappedSize = 0;
  size_t imageSize = 0;
  std::vector<ResourcePiece> resources;
  // A deque never moves what it holds, so the pieces' pointers stay valid.
  std::deque<std::string> given;

  ~PendingUpdate() {
    if (mapped) munmap(const_cast<char*>(mapped), mappedSize);
  }
};

// The file's bytes, mapped read-only (an empty file maps to nothing).
bool MapFile(const char* path, const char** data, size_t* size) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool mapped = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  *size = mapped ? static_cast<size_t>(info.st_size) : 0;
  *data = nullptr;
  if (mapped && *size > 0) {
    void* bytes = mmap(nullptr, *size, PROT_READ, MAP_PRIVATE, fd, 0);
    mapped = bytes != MAP_FAILED;
    if (mapped) *data = static_cast<const char*>(bytes);
  }
  close(fd);
  return mapped;
}

bool IsNumericName(const char* name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

}  // namespace

HANDLE BeginUpdateResourceA(const char* fileName, BOOL deleteExistingResources) {
  if (!fileName) return nullptr;
  PendingUpdate* update = new PendingUpdate;
  update->fileName = fileName;
  if (!MapFile(fileName, &update->mapped, &update->mappedSize)) {
    delete update;
    return nullptr;
  }
  std::vector<ResourceRecord> records;
  ParseResourceTable(reinterpret_cast<const unsigned char*>(update->mapped), update->mappedSize, &records,
                     &update->imageSize);
  if (!deleteExistingResources) {
    for (const ResourceRecord& record : records) {
      update->resources.push_back({record.type, record.id, update->mapped + record.offset, record.size});
    }
  }
  return update;
}

BOOL UpdateResourceA(HANDLE handle, const char* type, const char* name, WORD language, const void* data,
                     DWORD size) {
  PendingUpdate* update = static_cast<PendingUpdate*>(handle);
  if (!update || !type || IsNumericName(type) || !IsNumericName(name)) return 0;
  if (strlen(type) == 0 || strlen(type) >= kResourceTypeLength) return 0;
  unsigned int id = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(name));
  std::vector<ResourcePiece>& resources = update->resources;
  auto found = resources.begin();
  while (found != resources.end() && !(found->id == id && strcasecmp(found->type.c_str(), type) == 0)) {
    ++found;
  }
  bool remove = !data || size == 0;
  if (remove) {
    if (found != resources.end()) resources.erase(found);
    return 1;
  }
  const std::string& bytes = update->given.emplace_back(static_cast<const char*>(data), size);
  if (found == resources.end()) found = resources.insert(resources.end(), {type, id, nullptr, 0});
  found->data = bytes.data();
  found->size = bytes.size();
  return 1;
}

BOOL EndUpdateResourceA(HANDLE handle, BOOL discard) {
  PendingUpdate* update = static_cast<PendingUpdate*>(handle);
  if (!update) return 0;
  bool ok = true;
  if (!discard) {
    const std::string directory = BuildResourceDirectory(update->imageSize, update->resources);
    std::vector<FilePiece> pieces = {{update->mapped, update->imageSize}};
    for (const ResourcePiece& resource : update->resources) pieces.push_back({resource.data, resource.size});
    pieces.push_back({directory.data(), directory.size()});
    ok = ReplaceFileFromPieces(update->fileName, pieces, 0755, false);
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
