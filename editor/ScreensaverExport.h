// The editor's two exports of the open scene, taken from what the managers
// hold loaded:
// - ExportPackage turns it into a stand-alone screensaver: the prepared
//   executable "Data/Bin/Saver.scr" copied to O + SaverFileName (E), the
//   scene and its files with the fixed show assets under O + "Data", packed
//   by our archiver, checked, written into E as "MEDIADATA" 455, and the
//   icon set by our resource tool through the icon script;
// - ExportData copies the scene and its files into W + "\Out\" unpacked.
// Both do nothing without a current scene, write only inside their own
// output folder and delete only a folder an export made. Every failure
// shows a message naming its step; a failed package leaves no E.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/LoadedFiles.h"
#include "platform/system/System.h"

class ExportFolder;
class ExportSettings;

class ScreensaverExport {
 public:
  // How long one tool may run before it is stopped.
  static constexpr uint64_t ToolTimeLimitMs = 10 * 60 * 1000;
  static constexpr int ArchiveResourceId = 455;
  static constexpr int IconResourceId = 224;
  static constexpr const char* MessageCaption = "Export";

  // The current scene file is sceneFolder + sceneName below the working
  // folder (an empty name: no current scene). The archiver and the resource
  // tool are taken from `toolFolder` only: by default the running program's.
  ScreensaverExport(const std::string& sceneFolder, const std::string& sceneName, const LoadedFiles& files,
                    const std::string& toolFolder = ProgramFolder());

  // The export described by the INI at `iniPath` (a full path); true when
  // the exported screensaver was written and checked.
  bool ExportPackage(const char* iniPath);
  // The plain copy; true when the folder was made and the copies ran.
  bool ExportData();

 private:
  void CopyLoadedFiles(ExportFolder& out, bool package) const;
  void CopyFixedAssets(ExportFolder& out, const ExportSettings& settings) const;
  // Each step below is true when it succeeded, else false with `failure`
  // naming the step and what went wrong.
  bool Pack(const ExportFolder& out, uint64_t* archiveSize, std::string* failure) const;
  bool Embed(const ExportFolder& out, const std::string& executable, uint64_t archiveSize,
             std::string* failure) const;
  bool ChangeIcon(const ExportFolder& out, const ExportSettings& settings, const std::string& executable,
                  bool* changed, std::string* failure) const;
  bool CheckExecutable(const std::string& executable, uint64_t archiveSize, bool iconChanged,
                       std::string* failure) const;
  bool RunTool(const std::string& step, const char* tool, const std::vector<std::string>& arguments,
               std::string* failure) const;
  // Removes E and shows the failure.
  bool Fail(const std::string& executable, const std::string& failure) const;
  bool Refuse(const std::string& message) const;

  std::string sceneFolder_;
  std::string sceneName_;
  LoadedFiles files_;
  std::string toolFolder_;
  std::string working_;
};
