/*
 * Serves resources straight from read-only file mappings, without copying. The first lookup maps
 * the running executable unless a test has named another file; FindResourceA then returns a
 * pointer to a record, and LoadResource and LockResource pass on the address of its bytes. The
 * lock covers the list of modules and the choice of the current one. Records are read outside it,
 * since they do not change once their module is in the list.
 */
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <mutex>

#include "platform/system/ResourceTable.h"
#include "platform/system/System.h"

namespace {

// One mapped file with its table. Mappings are never released, so bytes a
// caller locked stay valid even after a test points the layer elsewhere.
struct MappedModule {
  const unsigned char* data = nullptr;
  size_t size = 0;
  std::vector<ResourceRecord> records;
};

// Failure is not reported: the module comes back without records, and lookups in it find nothing.
MappedModule MapModule(const char* path) {
  MappedModule module;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return module;
  struct stat info;
  if (fstat(fd, &info) == 0 && info.st_size > 0) {
    void* data = mmap(nullptr, info.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data != MAP_FAILED) {
      module.data = static_cast<const unsigned char*>(data);
      module.size = static_cast<size_t>(info.st_size);
      size_t tableStart = 0;
      ParseResourceTable(module.data, module.size, &module.records, &tableStart);
      // These point into the mapping, not into the module object, so they hold when the module is
      // moved into the deque. The parse has checked that each range lies within the file.
      for (ResourceRecord& record : module.records) record.bytes = module.data + record.offset;
    }
  }
  // The mapping outlives the descriptor.
  close(fd);
  return module;
}

struct ModuleState {
  std::mutex lock;
  // A deque that only grows at its end never moves its elements, so `executable`, `current` and
  // the handles given out stay valid.
  std::deque<MappedModule> modules;
  const MappedModule* executable = nullptr;
  const MappedModule* current = nullptr;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

// The running executable, mapped on first use only.
const MappedModule* Executable(ModuleState& state) {
  // The caller holds the lock. A failed mapping is remembered too and not tried again.
  if (!state.executable) {
    state.modules.push_back(MapModule("/proc/self/exe"));
    state.executable = &state.modules.back();
  }
  return state.executable;
}

const MappedModule& CurrentModule() {
  ModuleState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!state.current) state.current = Executable(state);
  // The reference is used after the lock is released, which works because modules are never
  // removed.
  return *state.current;
}

// MAKEINTRESOURCEA stores the id in the pointer itself, so values below 65536 are numbers and must
// not be read as text. Null counts as id 0.
bool IsNumericName(const char* name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

}  // namespace

HRSRC FindResourceA(HMODULE module, const char* name, const char* type) {
  if (!IsNumericName(name) || !type || IsNumericName(type)) return nullptr;
  unsigned int id = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(name));
  for (const ResourceRecord& record : CurrentModule().records) {
    if (record.id == id && strcasecmp(record.type.c_str(), type) == 0) return &record;
  }
  return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  if (!resource) return nullptr;
  // The cast only fits the handle's type; the pages are mapped read-only, and writing to them
  // faults.
  return const_cast<unsigned char*>(resource->bytes);
}

DWORD SizeofResource(HMODULE module, HRSRC resource) { return resource ? resource->size : 0; }

void* LockResource(HGLOBAL data) { return data; }

void SetResourceModulePath(const char* path) {
  ModuleState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!path) {
    state.current = Executable(state);
    return;
  }
  // Each call maps the file anew, even for a path used before. One that cannot be mapped still
  // becomes current, so lookups fail instead of falling back to the executable.
  state.modules.push_back(MapModule(path));
  state.current = &state.modules.back();
}
