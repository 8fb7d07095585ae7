// Feeds arbitrary text to the export as its INI, in a scratch working folder
// holding an asset folder and a link to outside: whatever the values, the
// output folder lies below the INI's folder, every destination the export
// accepts lies inside it and every source it accepts inside the folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "editor/ExportFolder.h"
#include "editor/ExportSettings.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
  std::string working;
  std::string saverData;
  std::set<std::string> kept;
};

const Scratch& MakeScratch() {
  static const Scratch scratch = [] {
    Scratch made;
    made.working = fs::canonical(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp").string() + "/export-fuzz-" +
                   std::to_string(getpid());
    made.saverData = made.working + "/W/SaverData";
    fs::create_directories(made.saverData + "/Digits");
    fs::create_directories(made.working + "/outside");
    FILE* asset = fopen((made.saverData + "/Digits/digits.tga").c_str(), "wb");
    if (asset) fclose(asset);
    fs::create_symlink(made.working + "/outside", made.saverData + "/link");
    made.kept = {"Digits", "link", "fuzz.ini"};
    made.working += "/W";
    if (chdir(made.working.c_str()) != 0) abort();
    return made;
  }();
  return scratch;
}

bool Inside(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() + 1 && path.compare(0, folder.size() + 1, folder + "/") == 0;
}

// Removes what the run made beside the scratch's own entries.
void CleanUp(const Scratch& scratch) {
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch.saverData)) {
    if (!scratch.kept.count(entry.path().filename().string())) fs::remove_all(entry.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Scratch& scratch = MakeScratch();
  const std::string ini = scratch.saverData + "/fuzz.ini";
  FILE* file = fopen(ini.c_str(), "wb");
  if (!file) return 0;
  fwrite(data, 1, size, file);
  fclose(file);
  ExportSettings settings;
  std::string message;
  if (!settings.Read(ini, scratch.working, &message)) return 0;
  ExportFolder out(scratch.working, settings.OutputFolder());
  if (!Inside(out.FullPath(), scratch.saverData)) abort();
  if (out.MakeFresh(&message)) {
    std::string path;
    if (!out.Destination("", settings.saverFileName, &path) || !Inside(path, out.FullPath())) abort();
    for (int i = 0; i < ExportSettings::FixedAssetCount; ++i) {
      const FixedAsset& asset = ExportSettings::FixedAssets[i];
      const std::string& value = settings.assetSources[i];
      if (out.Destination(asset.folder, asset.name, &path) && !Inside(path, out.FullPath())) abort();
      if (out.Destination(value, asset.name, &path) && !Inside(path, out.FullPath())) abort();
      if (out.Destination("", value, &path) && !Inside(path, out.FullPath())) abort();
      if (out.Source(settings.iniFolder, value, &path) && !Inside(path, scratch.working)) abort();
    }
  }
  CleanUp(scratch);
  return 0;
}
