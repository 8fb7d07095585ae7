/*
 * Passes INI reads to the platform's profile calls with the arguments reordered. Strings share one
 * static buffer, so a value must be copied before the next ReadIniString.
 */
#include "engine/files/IniHelpers.h"

#include "platform/system/System.h"

namespace {

char g_IniString[kIniStringSize];

}  // namespace

const char* ReadIniString(const char* fileName, const char* defaultValue, const char* section,
                          const char* key) {
  GetPrivateProfileStringA(section, key, defaultValue, g_IniString, kIniStringSize, fileName);
  return g_IniString;
}

int ReadIniInt(const char* fileName, int defaultValue, const char* section, const char* key) {
  return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, fileName));
}
