/*
 * Reads an export description from an INI file and rejects values the export could not use. Read
 * resolves both paths, makes sure the INI lies below the working folder, derives iniFolder and
 * fills the other fields with the INI's values or the defaults. Only then do the name and quoting
 * checks run, so the fields are already overwritten when one of them fails; use them only after
 * Read has returned true.
 */
#include "editor/ExportSettings.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/files/IconScript.h"
#include "engine/files/IniHelpers.h"
#include "engine/files/PathHelpers.h"

// Read goes through the rows in order, so a row's index is also its index in assetSources. Rows
// may share a section and key, as the last two do, and then get the same source.
const FixedAsset ExportSettings::FixedAssets[] = {
    {"DIGITS", "digit_0", "Digits/digit_0.jpg", "Data\\Digits\\", "digit_0.jpg"},
    {"DIGITS", "digit_1", "Digits/digit_1.jpg", "Data\\Digits\\", "digit_1.jpg"},
    {"DIGITS", "digit_2", "Digits/digit_2.jpg", "Data\\Digits\\", "digit_2.jpg"},
    {"DIGITS", "digit_3", "Digits/digit_3.jpg", "Data\\Digits\\", "digit_3.jpg"},
    {"DIGITS", "digit_4", "Digits/digit_4.jpg", "Data\\Digits\\", "digit_4.jpg"},
    {"DIGITS", "digit_5", "Digits/digit_5.jpg", "Data\\Digits\\", "digit_5.jpg"},
    {"DIGITS", "digit_6", "Digits/digit_6.jpg", "Data\\Digits\\", "digit_6.jpg"},
    {"DIGITS", "digit_7", "Digits/digit_7.jpg", "Data\\Digits\\", "digit_7.jpg"},
    {"DIGITS", "digit_8", "Digits/digit_8.jpg", "Data\\Digits\\", "digit_8.jpg"},
    {"DIGITS", "digit_9", "Digits/digit_9.jpg", "Data\\Digits\\", "digit_9.jpg"},
    {"DIGITS", "digit_A", "Digits/digit_A.jpg", "Data\\Digits\\", "digit_A.jpg"},
    {"DIGITS", "digit_M", "Digits/digit_M.jpg", "Data\\Digits\\", "digit_M.jpg"},
    {"DIGITS", "digit_P", "Digits/digit_P.jpg", "Data\\Digits\\", "digit_P.jpg"},
    {"DIGITS", "digit_dot", "Digits/digit_dot.jpg", "Data\\Digits\\", "digit_dot.jpg"},
    {"DIGITS", "digit_ddot", "Digits/digit_ddot.jpg", "Data\\Digits\\", "digit_ddot.jpg"},
    {"DIGITS", "digits", "Digits/digits.tga", "Data\\Digits\\", "digits.tga"},
    // The face keeps its .tga name whatever its source format.
    {"Clock", "Table", "Clock/Table.jpg", "Data\\Clock\\", "Table.tga"},
    {"Clock", "HourArrow", "Clock/HourArrow.tga", "Data\\Clock\\", "HourArrow.tga"},
    {"Clock", "MinuteArrow", "Clock/MinuteArrow.tga", "Data\\Clock\\", "MinuteArrow.tga"},
    {"Clock", "SecondArrow", "Clock/SecondArrow.tga", "Data\\Clock\\", "SecondArrow.tga"},
    {"LOADER", "Loader", "Notification/Loader.jpg", "Data\\Notification\\", "Loader.jpg"},
    {"LOADER", "Corner_ld", "Notification/4loader_ld.tga", "Data\\Notification\\", "loader_ld.tga"},
    {"LOADER", "Corner_lu", "Notification/4loader_lu.tga", "Data\\Notification\\", "loader_lu.tga"},
    {"LOADER", "Corner_rd", "Notification/4loader_rd.tga", "Data\\Notification\\", "loader_rd.tga"},
    {"LOADER", "Corner_ru", "Notification/4loader_ru.tga", "Data\\Notification\\", "loader_ru.tga"},
    {"DIALOG", "screen_settings", "Data/Bitmap/screen_settings.bmp", "Data\\Bitmap\\", "screen_settings.bmp"},
    {"DIALOG", "Preview", "Data/Bitmap/Preview.bmp", "Data\\Bitmap\\", "Preview.bmp"},
    {"DIALOG", "Dialog_text", "cfg/Text.txt", "Data\\cfg\\", "Text.txt"},
    {"EXPORT", "Settings", "cfg/settings.txt", "Data\\cfg\\", "settings.txt"},
    {"EXPORT", "Settings", "cfg/settings.txt", "", "settings.txt"},
};
// The header declares the array without a size, so other files can learn the number of rows only
// from this count.
const int ExportSettings::FixedAssetCount = sizeof FixedAssets / sizeof FixedAssets[0];

namespace {

const char kSection[] = "EXPORT";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The file's own path with every link resolved; "" when it does not exist.
std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string FolderOf(const std::string& path) {
  // Room for the whole path and its terminating zero, as the folder part is no longer than the
  // path it comes from.
  std::vector<char> folder(path.size() + 1);
  GetFolderPart(path.c_str(), folder.data());
  return folder.data();
}

}  // namespace

bool ExportSettings::IsPlainName(const std::string& name) {
  // The empty test must come first, because front and back are undefined on an empty string.
  if (name.empty() || name == "." || name == "..") return false;
  if (name.front() == ' ' || name.back() == ' ' || name.front() == '\t' || name.back() == '\t') return false;
  for (char c : name) {
    // Without the cast, the bytes of non-ASCII letters would be negative where char is signed, and
    // would be refused as control characters.
    if (IsSeparator(c) || c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

// Cuts the text at each separator and puts every piece to IsPlainName. An absolute path therefore
// fails on its empty first piece, "a//b" on its empty middle one and "a/../b" on "..".
bool ExportSettings::IsRelativeFolder(const std::string& folder) {
  std::string text = folder;
  if (!text.empty() && IsSeparator(text.back())) text.pop_back();
  if (text.empty()) return false;
  size_t start = 0;
  // The bound includes the size so that a separator still at the end yields an empty last piece:
  // "OUT//" loses one slash above, leaves "OUT/" and is refused.
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    if (!IsPlainName(text.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

bool ExportSettings::Read(const std::string& iniPath, const std::string& workingFolder,
                          std::string* message) {
  const std::string ini = RealPath(iniPath);
  const std::string working = RealPath(workingFolder);
  if (ini.empty() || working.empty()) {
    *message = "The export description " + iniPath + " cannot be found.";
    return false;
  }
  // Both paths have their links resolved, and the added slash keeps a sibling out: "/w2/a.ini"
  // does not lie below "/w".
  if (ini.compare(0, working.size() + 1, working + "/") != 0) {
    *message = "The export description " + iniPath + " does not lie inside the working folder " +
               workingFolder + ".";
    return false;
  }
  std::vector<char> relative(ini.size() + 1);
  StripPathPrefix(working.c_str(), ini.c_str(), relative.data());
  // For the working folder "/w" and the INI "/w/SaverData/a.ini" this is "/SaverData/", which
  // OutputFolder joins to outDirectory without adding a separator between them.
  iniFolder = FolderOf(relative.data());
  outDirectory = ReadIniString(ini.c_str(), "OUT", kSection, "OutDirectory");
  saverFileName = ReadIniString(ini.c_str(), "Saver.scr", kSection, "SaverFileName");
  icon = ReadIniString(ini.c_str(), "Bitmap\\icon.ico", kSection, "Icon");
  // Cleared so that a second Read on the same object does not append to the first one's sources
  // and shift their indexes.
  assetSources.clear();
  for (const FixedAsset& asset : FixedAssets) {
    assetSources.push_back(ReadIniString(ini.c_str(), asset.defaultSource, asset.section, asset.key));
  }
  if (!IsRelativeFolder(outDirectory)) {
    *message = "OutDirectory \"" + outDirectory + "\" in " + iniPath +
               " must name a folder below the INI's folder: plain names, no \"..\", not absolute.";
    return false;
  }
  if (!IsPlainName(saverFileName)) {
    *message = "SaverFileName \"" + saverFileName + "\" in " + iniPath + " must be a plain file name.";
    return false;
  }
  // The trailing separator goes because OutputFolder adds its own, so this must precede the check
  // below. back() is valid here, since IsRelativeFolder has refused an empty text.
  if (IsSeparator(outDirectory.back())) outDirectory.pop_back();
  // The joined path is tested as a whole, because a quote in the working folder's own name does as
  // much harm in the script as one in the file name.
  if (!IconScript::IsQuotable(workingFolder + OutputFolder() + saverFileName)) {
    *message = "The exported screensaver's path " + workingFolder + OutputFolder() + saverFileName +
               " holds a double quote or a line end.";
    return false;
  }
  if (!IconScript::IsQuotable(workingFolder + iniFolder + icon)) {
    *message = "The icon path \"" + icon + "\" in " + iniPath + " holds a double quote or a line end.";
    return false;
  }
  return true;
}
