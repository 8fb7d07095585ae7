// The scene fuzz targets' files: paths of this process's own in the
// temporary folder, and the input bytes written there for the scene reader.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace test {

inline std::string FuzzTempPath(const char* name) {
  const char* folder = getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/" + name + std::to_string(getpid()) + ".xml";
}

inline bool WriteFuzzInput(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  fwrite(data, 1, size, file);
  fclose(file);
  return true;
}

}  // namespace test
