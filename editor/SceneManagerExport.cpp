// The scene's two exports, from the files the managers hold loaded.
#include "editor/LoadedFiles.h"
#include "editor/ScreensaverExport.h"
#include "scene/SceneManager.h"

bool SceneManager::ExportPackage(const char* iniPath) {
  ScreensaverExport exporter(CurrentSceneFolder, CurrentSceneName, LoadedFiles::FromManagers());
  return exporter.ExportPackage(iniPath);
}

bool SceneManager::ExportData() {
  ScreensaverExport exporter(CurrentSceneFolder, CurrentSceneName, LoadedFiles::FromManagers());
  return exporter.ExportData();
}
