#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/system/ReplacementFile.h"
#include "platform/system/ResourceTable.h"
#include "platform/system/System.h"

namespace {

// The file as it was, open and mapped (the mapping is read for its table
// only); the resources to write, each in the file, in bytes an update gave
// or in a file an update named.
struct PendingUpdate {
  std::string fileName;
  int fd = -1;
  const char* mapped = nullptr;
  size_t mappedSize = 0;
  size_t imageSize = 0;
  std::vector<ResourcePiece> resources;
  // A deque never moves what it holds, so the pieces' pointers stay valid.
  std::deque<std::string> given;
  std::vector<int> givenFiles;

  ~PendingUpdate() {
    if (mapped) munmap(const_cast<char*>(mapped), mappedSize);
    if (fd >= 0) close(fd);
    for (int file : givenFiles) close(file);
  }
};

// The file opened and mapped read-only (an empty file maps to nothing).
bool OpenAndMap(const char* path, PendingUpdate* update) {
  update->fd = open(path, O_RDONLY | O_CLOEXEC);
  if (update->fd < 0) return false;
  struct stat info;
  if (fstat(update->fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  update->mappedSize = static_cast<size_t>(info.st_size);
  if (update->mappedSize == 0) return true;
  void* bytes = mmap(nullptr, update->mappedSize, PROT_READ, MAP_PRIVATE, update->fd, 0);
  if (bytes == MAP_FAILED) return false;
  update->mapped = static_cast<const char*>(bytes);
  return true;
}

bool IsNumericName(const char* name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

bool IsValidKey(const char* type, const char* name) {
  if (!type || IsNumericName(type) || !IsNumericName(name)) return false;
  return strlen(type) > 0 && strlen(type) < kResourceTypeLength;
}

// The piece of the resource `type` `name` in the table, or null.
ResourcePiece* FindPiece(PendingUpdate* update, const char* type, const char* name) {
  unsigned int id = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(name));
  for (ResourcePiece& piece : update->resources) {
    if (piece.id == id && strcasecmp(piece.type.c_str(), type) == 0) return &piece;
  }
  return nullptr;
}

// The resource takes its new bytes in its place, or a new resource ends the
// table; bytes in memory when `data` is given, else in `source` from its start.
void PutPiece(PendingUpdate* update, const char* type, const char* name, const char* data, size_t size,
              int source) {
  ResourcePiece* piece = FindPiece(update, type, name);
  if (!piece) {
    uint32_t id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
    piece = &update->resources.emplace_back(ResourcePiece{type, id, nullptr, 0});
  }
  piece->data = data;
  piece->size = size;
  piece->source = source;
  piece->fileOffset = 0;
}

}  // namespace

HANDLE BeginUpdateResourceA(const char* fileName, BOOL deleteExistingResources) {
  if (!fileName) return nullptr;
  PendingUpdate* update = new PendingUpdate;
  update->fileName = fileName;
  if (!OpenAndMap(fileName, update)) {
    delete update;
    return nullptr;
  }
  std::vector<ResourceRecord> records;
  ParseResourceTable(reinterpret_cast<const unsigned char*>(update->mapped), update->mappedSize, &records,
                     &update->imageSize);
  if (!deleteExistingResources) {
    for (const ResourceRecord& record : records) {
      update->resources.push_back({record.type, record.id, nullptr, record.size, update->fd, record.offset});
    }
  }
  return update;
}

BOOL UpdateResourceA(HANDLE handle, const char* type, const char* name, WORD language, const void* data,
                     DWORD size) {
  PendingUpdate* update = static_cast<PendingUpdate*>(handle);
  if (!update || !IsValidKey(type, name)) return 0;
  if (!data || size == 0) {
    ResourcePiece* found = FindPiece(update, type, name);
    if (found) update->resources.erase(update->resources.begin() + (found - update->resources.data()));
    return 1;
  }
  const std::string& bytes = update->given.emplace_back(static_cast<const char*>(data), size);
  PutPiece(update, type, name, bytes.data(), bytes.size(), -1);
  return 1;
}

BOOL UpdateResourceFromFile(HANDLE handle, const char* type, const char* name, WORD language,
                            const char* path) {
  PendingUpdate* update = static_cast<PendingUpdate*>(handle);
  if (!update || !IsValidKey(type, name) || !path) return 0;
  int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  struct stat info;
  if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0 || info.st_size > UINT32_MAX) {
    close(file);
    return 0;
  }
  update->givenFiles.push_back(file);
  PutPiece(update, type, name, nullptr, static_cast<size_t>(info.st_size), file);
  return 1;
}

// The image, the kept resources and the files given are copied file to file
// by the kernel; only given bytes pass through memory.
BOOL EndUpdateResourceA(HANDLE handle, BOOL discard) {
  PendingUpdate* update = static_cast<PendingUpdate*>(handle);
  if (!update) return 0;
  bool ok = true;
  if (!discard) {
    ReplacementFile file(update->fileName, 0755);
    file.AppendFrom(update->fd, 0, update->imageSize);
    for (const ResourcePiece& resource : update->resources) {
      if (resource.data) {
        file.Append(resource.data, resource.size);
      } else {
        file.AppendFrom(resource.source, resource.fileOffset, resource.size);
      }
    }
    const std::string directory = BuildResourceDirectory(update->imageSize, update->resources);
    file.Append(directory.data(), directory.size());
    ok = file.Commit(false);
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
