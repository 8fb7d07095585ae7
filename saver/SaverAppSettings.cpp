/*
 * Loads the settings from a text file in the archive, and reads and writes them in the user's
 * registry. ReadConfigFiles fills defaultSettings and copies it to settings; the file also
 * supplies registryPath, so it has to be read before the registry methods run. The range checks
 * are shared by both sources, and a number that fails one leaves its field as it was. In the
 * registry a boolean is stored as 2 or 1, so 0 can mean that no value exists.
 */
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/files/LogFile.h"
#include "engine/files/MediaArchive.h"
#include "saver/SaverApp.h"

namespace {

const char kSection[] = "settings";
const char kDefaultRegistryPath[] = "Software\\Vortane\\Tessary";
const char kDefaultWebSite[] = "https://example.com/";
const int kValueSize = 1024;
const int kKeptSize = 256;

// Values that no dialog can set and no display accepts keep the default.
bool IsVolume(int value) { return value >= 1 && value <= 100; }
bool IsSize(int value) { return value >= 1 && value <= 16384; }
bool IsBitCount(int value) { return value == 16 || value == 32; }
bool IsMultiSample(int value) { return value == 0 || (value >= 2 && value <= 16); }
bool IsGamma(int value) { return value >= 10 && value <= 200; }

// out must have room for 256 bytes. A longer value is cut to 255 characters by the terminator set
// at index 255; for a shorter one that byte lies past its end and changes nothing.
void ReadValue(const char* key, const char* fallback, char* out, const char* fileName) {
  char value[kValueSize];
  GetPrivateProfileStringA(kSection, key, fallback, value, sizeof(value), fileName);
  value[kKeptSize - 1] = '\0';
  memcpy(out, value, strlen(value) + 1);
}

BYTE ReadBoolean(const char* key, const char* fileName) {
  char value[kKeptSize];
  ReadValue(key, "false", value, fileName);
  return strcasecmp(value, "true") == 0 ? 1 : 0;
}

// %i also takes hexadecimal and octal, so 0x20 reads as 32 and 010 as 8. The fallback only serves
// a missing key: text that is no number, or a number out of range, leaves the field unchanged.
void ReadNumber(const char* key, const char* fallback, bool (*valid)(int), int* field, const char* fileName) {
  char value[kKeptSize];
  ReadValue(key, fallback, value, fileName);
  int number = 0;
  if (sscanf(value, "%i", &number) == 1 && (!valid || valid(number))) *field = number;
}

// Returns 0 when the value does not exist, so callers cannot tell a stored 0 from none.
uint32_t QueryNumber(HKEY key, const char* name) {
  uint32_t value = 0;
  DWORD size = sizeof(value);
  RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  return value;
}

// 2 is on, 1 is off; 0 or no value keeps what the field holds.
void QueryBoolean(HKEY key, const char* name, BYTE* field) {
  uint32_t value = QueryNumber(key, name);
  if (value == 2) *field = 1;
  if (value == 1) *field = 0;
}

void QueryNonZero(HKEY key, const char* name, bool (*valid)(int), int* field) {
  uint32_t value = QueryNumber(key, name);
  // The upper bound keeps the cast to int from turning negative: 0xFFFFFFFF is dropped here before
  // valid sees it.
  if (value != 0 && value <= 0x7FFFFFFF && valid(static_cast<int>(value))) *field = static_cast<int>(value);
}

bool SetNumber(HKEY key, const char* name, uint32_t value) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
         ERROR_SUCCESS;
}

// The inverse of QueryBoolean; the two must change together.
uint32_t BooleanValue(BYTE on) { return on ? 2 : 1; }

}  // namespace

void SaverApp::ReadConfigFiles() {
  MediaArchive::ExtractToTempFile("Data\\cfg\\settings.txt", "saver_cfg",
                                  [this](const char* path) { ReadSettingsFile(path); });
  MediaArchive::ExtractToTempFile("Data\\cfg\\text.txt", "saver_cfg",
                                  [this](const char* path) { texts.Read(path); });
  // Copied only after the file is read, so the running settings start from the file's values.
  settings = defaultSettings;
}

void SaverApp::ReadSettingsFile(const char* fileName) {
  ReadValue("Reg_Path", kDefaultRegistryPath, registryPath, fileName);
  ReadValue("main_web_site_url", kDefaultWebSite, webSiteUrl, fileName);
  SaverSettings& target = defaultSettings;
  target.ShowFPS = ReadBoolean("ShowFPS", fileName);
  target.ExitOnMouseMove = ReadBoolean("ExitOnMouseMove", fileName);
  target.UseDesktopSettings = ReadBoolean("UseDktpSet", fileName);
  ReadNumber("MusicVolume", "100", IsVolume, &target.MusicVolume, fileName);
  ReadNumber("SoundVolume", "100", IsVolume, &target.SoundVolume, fileName);
  ReadNumber("Width", "800", IsSize, &target.Width, fileName);
  ReadNumber("Height", "600", IsSize, &target.Height, fileName);
  ReadNumber("BitCount", "32", IsBitCount, &target.BitCount, fileName);
  ReadNumber("FSAA", "0", IsMultiSample, &target.FSAA, fileName);
  ReadNumber("TimerType", "0", nullptr, &target.TimerType, fileName);
  ReadNumber("GammControl", "100", IsGamma, &target.GmCntrl, fileName);
}

// Creates the key if it is missing, so a first read can open an empty key and find no values.
bool SaverApp::OpenRegistryKey(REGSAM access, HKEY* key) {
  return RegCreateKeyExA(HKEY_CURRENT_USER, registryPath, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                         nullptr, key, nullptr) == ERROR_SUCCESS;
}

// If the key cannot be opened, target keeps what it holds.
void SaverApp::ReadRegistrySettings(SaverSettings& target) {
  HKEY key = nullptr;
  if (!OpenRegistryKey(KEY_READ, &key)) return;
  QueryBoolean(key, "ShowFPS", &target.ShowFPS);
  target.TimerType = static_cast<int>(QueryNumber(key, "TimerType"));
  // Only the low byte counts: a stored 0x164 becomes 0x64, which is 100 and passes the check.
  uint32_t gamma = QueryNumber(key, "GmCntrl") & 0xFF;
  if (gamma != 0 && IsGamma(static_cast<int>(gamma))) target.GmCntrl = static_cast<int>(gamma);
  QueryBoolean(key, "ShowTime", &target.ShowTime);
  QueryBoolean(key, "ExitOnMouseMove", &target.ExitOnMouseMove);
  QueryNonZero(key, "MusicVolume", IsVolume, &target.MusicVolume);
  QueryNonZero(key, "SoundVolume", IsVolume, &target.SoundVolume);
  QueryBoolean(key, "UseDesktopSettings", &target.UseDesktopSettings);
  QueryNonZero(key, "Height", IsSize, &target.Height);
  QueryNonZero(key, "Width", IsSize, &target.Width);
  QueryNonZero(key, "BitCount", IsBitCount, &target.BitCount);
  QueryNonZero(key, "FSAA", IsMultiSample, &target.FSAA);
  RegCloseKey(key);
}

bool SaverApp::WriteRegistrySettings(const SaverSettings& source) {
  HKEY key = nullptr;
  if (!OpenRegistryKey(KEY_WRITE, &key)) {
    g_Log.Write("Cannot open the settings key for writing.");
    return false;
  }
  // The chain stops at the first failure: values before it are already stored and those after it
  // are not, so a false result can mean partly written settings.
  bool written = SetNumber(key, "ShowFPS", BooleanValue(source.ShowFPS)) &&
                 SetNumber(key, "TimerType", source.TimerType) &&
                 SetNumber(key, "ShowTime", BooleanValue(source.ShowTime)) &&
                 SetNumber(key, "ExitOnMouseMove", BooleanValue(source.ExitOnMouseMove)) &&
                 SetNumber(key, "UseDesktopSettings", BooleanValue(source.UseDesktopSettings)) &&
                 SetNumber(key, "GmCntrl", source.GmCntrl) && SetNumber(key, "Height", source.Height) &&
                 SetNumber(key, "Width", source.Width) && SetNumber(key, "BitCount", source.BitCount) &&
                 SetNumber(key, "FSAA", source.FSAA) && SetNumber(key, "MusicVolume", source.MusicVolume) &&
                 SetNumber(key, "SoundVolume", source.SoundVolume);
  // The flush stands first in the expression so that it runs even after a failed write; with
  // written first, && would skip it.
  written = RegFlushKey(key) == ERROR_SUCCESS && written;
  if (!written) g_Log.Write("Cannot write the settings.");
  RegCloseKey(key);
  return written;
}
