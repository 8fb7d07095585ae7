// The copy steps of both exports.
#include "editor/ScreensaverExport.h"

#include "editor/ExportFolder.h"
#include "editor/ExportSettings.h"
#include "engine/files/LogFile.h"
#include "engine/files/PathHelpers.h"

namespace {

const char kPreparedSaverFolder[] = "Data//Bin//";
const char kPreparedSaverName[] = "Saver.scr";
// Each folder is listed with both separators, because the patterns are matched as plain text.
const char* const kToolTexturePatterns[] = {"Data/GUI", "Data\\GUI", "Data/Editor", "Data\\Editor"};

// The GUI's and the editor's own textures never go with a scene.
bool IsToolTexture(const std::string& folder, const std::string& name) {
  for (const char* pattern : kToolTexturePatterns) {
    // The name is tested as well as the folder, for a texture whose path is part of its name.
    if (ContainsSubstring(folder.c_str(), pattern) || ContainsSubstring(name.c_str(), pattern)) return true;
  }
  return false;
}

}  // namespace

ScreensaverExport::ScreensaverExport(const std::string& sceneFolder, const std::string& sceneName,
                                     const LoadedFiles& files, const std::string& toolFolder)
    : sceneFolder_(sceneFolder),
      sceneName_(sceneName),
      files_(files),
      toolFolder_(toolFolder),
      working_(CurrentFolder()) {}

// The settings and the output folder come first, as they can still be refused. Then the files are
// copied in, and last the copied saver is packed, embedded and checked. An empty scene name or a
// null path returns false without a message from here.
bool ScreensaverExport::ExportPackage(const char* iniPath) {
  if (sceneName_.empty() || !iniPath) return false;
  ExportSettings settings;
  std::string message;
  if (!settings.Read(iniPath, working_, &message)) return Refuse(message);
  ExportFolder out(working_, settings.OutputFolder());
  // Made only after the INI has been read, so bad settings leave the output folder untouched.
  if (!out.MakeFresh(&message)) return Refuse(message);
  out.CopyIn(kPreparedSaverName, kPreparedSaverFolder, settings.saverFileName, "");
  // The scene is renamed to scene.xml whatever it was called; ExportData keeps its name.
  out.CopyIn(sceneName_, sceneFolder_, "scene.xml", "Data\\");
  CopyLoadedFiles(out, true);
  CopyFixedAssets(out, settings);
  const std::string executable = out.FullPath() + "/" + settings.saverFileName;
  std::string failure;
  uint64_t archiveSize = 0;
  bool iconChanged = false;
  // The order is fixed by what the steps hand on: Pack sets archiveSize for Embed and
  // CheckExecutable, and ChangeIcon sets iconChanged for CheckExecutable. The first step to fail
  // stops the chain, and its text is what Fail gets.
  if (!Pack(out, &archiveSize, &failure) || !Embed(out, executable, archiveSize, &failure) ||
      !ChangeIcon(out, settings, executable, &iconChanged, &failure) ||
      !CheckExecutable(executable, archiveSize, iconChanged, &failure)) {
    return Fail(executable, failure);
  }
  g_Log.Write("Export: %s written", executable.c_str());
  return true;
}

bool ScreensaverExport::ExportData() {
  if (sceneName_.empty()) return false;
  ExportFolder out(working_, "\\Out\\");
  std::string message;
  if (!out.MakeFresh(&message)) return Refuse(message);
  out.CopyIn(sceneName_, sceneFolder_, sceneName_, "Data\\Scenes\\");
  CopyLoadedFiles(out, false);
  return true;
}

// The package takes effects and every material; the plain copy only the
// user's materials.
void ScreensaverExport::CopyLoadedFiles(ExportFolder& out, bool package) const {
  // Name and folder are passed twice, as source and as target, so a file keeps its place below the
  // output folder.
  for (const LoadedFile& model : files_.models)
    out.CopyIn(model.name, model.folder, model.name, model.folder);
  for (const LoadedFile& texture : files_.textures) {
    if (IsToolTexture(out.Relative() + texture.folder, texture.name)) continue;
    out.CopyIn(texture.name, texture.folder, texture.name, texture.folder);
  }
  if (package) {
    for (const LoadedFile& effect : files_.effects)
      out.CopyIn(effect.name, effect.folder, effect.name, effect.folder);
  }
  for (const LoadedMaterial& material : files_.materials) {
    if (!package && !material.user) continue;
    // A user material named "wood" is copied as wood.mtl, any other as wood.emt.
    const std::string name = material.name + (material.user ? ".mtl" : ".emt");
    out.CopyIn(name, material.folder, name, material.folder);
  }
  // Streams and samples hold their whole path in one string, hence the empty folders.
  for (const std::string& stream : files_.streams) out.CopyIn(stream, "", stream, "");
  for (const std::string& sample : files_.samples) out.CopyIn(sample, "", sample, "");
  for (const LoadedGraph& graph : files_.graphs) {
    out.CopyIn(graph.graph.name, graph.graph.folder, graph.graph.name, graph.graph.folder);
    for (const LoadedFile& sequence : graph.sequences)
      out.CopyIn(sequence.name, sequence.folder, sequence.name, sequence.folder);
  }
}

void ScreensaverExport::CopyFixedAssets(ExportFolder& out, const ExportSettings& settings) const {
  for (int i = 0; i < ExportSettings::FixedAssetCount; ++i) {
    const FixedAsset& asset = ExportSettings::FixedAssets[i];
    // The two arrays run in step: source i may have any name in the INI's folder, but it lands
    // under the fixed name and folder of asset i.
    out.CopyIn(settings.assetSources[i], settings.iniFolder, asset.name, asset.folder);
  }
}

// Returns false so that callers can return its result directly. Its closing words hold only before
// the first CopyIn, which is why later failures go to Fail.
bool ScreensaverExport::Refuse(const std::string& message) const {
  g_Log.Write("Export refused: %s", message.c_str());
  MessageBoxA(nullptr, (message + "\nNothing was exported.").c_str(), MessageCaption, MB_OK | MB_ICONERROR);
  return false;
}
