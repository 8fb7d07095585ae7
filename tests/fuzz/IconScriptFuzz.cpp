// Feeds arbitrary text to the resource tool's icon script reader: a text it
// accepts yields quotable paths, and the script written with them reads back
// to the same paths.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/files/IconScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") +
                                  "/icon-script-fuzz-" + std::to_string(getpid()) + ".txt";
  IconScript::Paths paths;
  if (!IconScript::Read(std::string(reinterpret_cast<const char*>(data), size), &paths)) return 0;
  if (!IconScript::IsQuotable(paths.openFile) || !IconScript::IsQuotable(paths.icon) ||
      !IconScript::IsQuotable(paths.saveAs)) {
    abort();
  }
  if (paths.openFile != paths.saveAs) return 0;
  FILE* file = nullptr;
  std::string written;
  if (!IconScript::Write(path.c_str(), paths.openFile, paths.icon) || !(file = fopen(path.c_str(), "rb")))
    abort();
  char buffer[4096];
  for (size_t count; (count = fread(buffer, 1, sizeof buffer, file)) > 0;) written.append(buffer, count);
  fclose(file);
  IconScript::Paths again;
  if (!IconScript::Read(written, &again) || again.openFile != paths.openFile || again.icon != paths.icon)
    abort();
  return 0;
}
