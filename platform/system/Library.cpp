// Run-time libraries over dlopen.
#include <dlfcn.h>

#include "platform/system/System.h"

HMODULE LoadLibraryA(const char* fileName) {
  if (!fileName || !*fileName) return nullptr;
  return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  return dlsym(module, name);
}

BOOL FreeLibrary(HMODULE module) { return module && dlclose(module) == 0; }
