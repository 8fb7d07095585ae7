/*
 * Lets the user pick a scene or INI file and hands its path to the scene manager to load, save or
 * export. Ask runs the dialog a FileDialogKind describes and fills a Chosen; KeepTitle stores the
 * file's title in the scene, and Write checks the location before saving. A cancelled dialog ends
 * the command silently, while a failed load or save is reported in a message box. Save skips the
 * dialog once the scene has a name.
 */
#include "editor/SceneFileDialogs.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/RenderDevice.h"
#include "platform/dialog/Dialog.h"
#include "platform/system/System.h"
#include "scene/SceneManager.h"

namespace fs = std::filesystem;

namespace {

const char kCaption[] = "Scene";
const int kPathSize = 512;

// The filter lists name the scene's or the INI's files and show every file.
struct FileDialogKind {
  bool save;
  const char* initialName;
  const char* filters;
  const char* folder;  // below the working folder
  const char* title;
  const char* extension;
};
// A filter list holds pairs of description and pattern, each ended by a zero, and a further zero
// closes it. The literal's own terminator is that last zero, so the written one after the pattern
// must stay.
const FileDialogKind kLoadScene = {
    false, "*.xml", "Scene file (*.xml)\0*.*\0", "/Data/Scenes/", "Select Scene to Load", ".xml"};
const FileDialogKind kSaveScene = {
    true, "*.xml", "Scene file (*.xml)\0*.*\0", "/Data/Scenes/", "Select Scene to save", "xml"};
const FileDialogKind kExportIni = {
    false, "*.ini", "Scene file (*.ini)\0*.*\0", "/SaverData/", "Select Saver INI", ".ini"};

struct Chosen {
  std::string path;
  std::string title;
};

void Tell(const std::string& text) { MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK | MB_ICONERROR); }

// False when the person cancelled. A save may name a new file; one that
// exists is confirmed first. The dialog belongs to the device's window.
bool Ask(const FileDialogKind& kind, Chosen* chosen) {
  g_RenderDevice.PresentIfOddFrame(nullptr, nullptr, nullptr, nullptr);
  char file[kPathSize];
  // The dialog reads the starting name from this buffer and writes the chosen path back into it,
  // so it has to be writable.
  snprintf(file, sizeof file, "%s", kind.initialName);
  char title[kPathSize] = "";
  // Kept in a local because the dialog structure holds only a pointer to its characters while the
  // dialog runs.
  const std::string folder = CurrentFolder() + kind.folder;
  OPENFILENAMEA dialog = {};
  dialog.hwndOwner = g_RenderDevice.focusWindow;
  dialog.lpstrFilter = kind.filters;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof file;
  dialog.lpstrFileTitle = title;
  dialog.nMaxFileTitle = sizeof title;
  dialog.lpstrInitialDir = folder.c_str();
  dialog.lpstrTitle = kind.title;
  dialog.Flags = kind.save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
  dialog.lpstrDefExt = kind.extension;
  if (!(kind.save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog))) return false;
  chosen->path = file;
  chosen->title = title;
  return true;
}

// The title is kept as the last one chosen; one too long to keep is refused.
bool KeepTitle(SceneManager& scene, const Chosen& chosen, const char* doing) {
  // A title of exactly the field's size is refused too, as the terminating zero needs a place: a
  // field of 64 bytes would take 63 characters.
  if (chosen.title.size() >= sizeof scene.DialogSceneTitle) {
    Tell("The file name\n" + chosen.title + "\nis longer than " +
         std::to_string(sizeof scene.DialogSceneTitle - 1) + " characters. Nothing was " + doing + ".");
    return false;
  }
  snprintf(scene.DialogSceneTitle, sizeof scene.DialogSceneTitle, "%s", chosen.title.c_str());
  return true;
}

bool IsInsideWorkingFolder(const std::string& path) {
  std::error_code error;
  // The parent folder is resolved rather than the file, which may not exist yet when saving. With
  // "/w" as the working folder, "/w/Data/Scenes/a.xml" gives "Data/Scenes" and passes, a file
  // directly in "/w" gives "." and passes, and "/x/a.xml" gives "../x" and fails.
  const fs::path folder = fs::weakly_canonical(fs::path(ResolvePath(path.c_str())).parent_path(), error);
  const fs::path working = fs::weakly_canonical(CurrentFolder(), error);
  const fs::path relative = folder.lexically_relative(working);
  // An empty relative path means the two folders could not be related, which counts as outside.
  return !error && !relative.empty() && *relative.begin() != "..";
}

// Save and SaveAs both end here, so the location check covers the open scene's known path as well
// as a newly chosen one.
bool Write(SceneManager& scene, const std::string& path) {
  if (!IsInsideWorkingFolder(path)) {
    Tell("Scenes are saved inside the working folder, and\n" + path +
         "\nlies outside it. Nothing was saved.");
    return false;
  }
  if (FAILED(scene.SaveScene(path.c_str()))) {
    Tell("The scene could not be written to\n" + path + ".");
    return false;
  }
  return true;
}

}  // namespace

namespace SceneFileDialogs {

void Load(SceneManager& scene) {
  Chosen chosen;
  if (!Ask(kLoadScene, &chosen) || !KeepTitle(scene, chosen, "loaded")) return;
  if (FAILED(scene.ReplaceScene(chosen.path.c_str()))) {
    Tell("The scene file\n" + chosen.path + "\ncould not be read. The open scene is kept.");
  }
}

void Save(SceneManager& scene) {
  if (scene.CurrentSceneName.empty()) {
    SaveAs(scene);
    return;
  }
  const std::string path = scene.CurrentScenePath();
  Write(scene, path);
}

void SaveAs(SceneManager& scene) {
  Chosen chosen;
  // The title has to fit before Write runs, so a refused name leaves the disk untouched.
  if (Ask(kSaveScene, &chosen) && KeepTitle(scene, chosen, "saved")) Write(scene, chosen.path);
}

void Export(SceneManager& scene) {
  Chosen chosen;
  // DialogSceneTitle is left alone, so the title of the last chosen scene file survives an export.
  if (Ask(kExportIni, &chosen)) scene.ExportPackage(chosen.path.c_str());
}

}  // namespace SceneFileDialogs
