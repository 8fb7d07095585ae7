// Feeds arbitrary bytes to the INI profile reader as a file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system/System.h"

// Writes the input to a file named after the process id, then looks up sixteen section and key
// pairs, each as a string and as an integer. Results are ignored; the 64-byte buffer makes longer
// values meet the size limit, and an empty section name is tried too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") +
                                  "/ini-fuzz-" + std::to_string(getpid()) + ".ini";
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return 0;
  fwrite(data, 1, size, file);
  fclose(file);
  char buffer[64];
  const char* sections[] = {"settings", "DIALOG", "tags", ""};
  const char* keys[] = {"Reg_Path", "numtags", "tag0", "x"};
  for (const char* section : sections) {
    for (const char* key : keys) {
      GetPrivateProfileStringA(section, key, "default", buffer, sizeof buffer, path.c_str());
      GetPrivateProfileIntA(section, key, -1, path.c_str());
    }
  }
  return 0;
}
