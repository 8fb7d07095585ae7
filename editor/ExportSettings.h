// The export description: an INI file below the working folder that names
// the output folder, the executable's name, the settings file, the icon and
// the fixed show assets, each with its default. Reading it also checks that
// no value can make the export write or delete outside its output folder.
#pragma once

#include <string>
#include <vector>

#include "editor/FixedAsset.h"

class ExportSettings {
 public:
  // In copy order; the settings file twice, packed and beside the executable.
  static const FixedAsset FixedAssets[];
  static const int FixedAssetCount;

  // Reads the INI at `iniPath` for an export from `workingFolder` (W, no
  // trailing separator). False, with the reason in `message`, when the INI
  // does not lie below W (links followed), OutDirectory is not a relative
  // folder of plain names, SaverFileName is not a plain name, or the icon
  // path cannot stand in the icon script.
  bool Read(const std::string& iniPath, const std::string& workingFolder, std::string* message);

  // O: F + OutDirectory + "\", relative to the working folder.
  std::string OutputFolder() const { return iniFolder + outDirectory + "\\"; }

  // F: the INI's folder relative to the working folder, from a separator to
  // a separator (empty when the INI lies in the working folder itself).
  std::string iniFolder;
  std::string outDirectory;
  std::string saverFileName;
  std::string icon;
  // The source of each fixed asset, as the INI (or the default) gives it.
  std::vector<std::string> assetSources;

  // A name that stays one folder entry: not empty, not "." or "..", no
  // separator, quote or control character, no blank at either end.
  static bool IsPlainName(const std::string& name);
  // One or more plain names joined by separators (one trailing separator allowed).
  static bool IsRelativeFolder(const std::string& folder);
};
