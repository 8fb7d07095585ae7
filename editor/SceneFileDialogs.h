// The editor's file dialogs: scenes loaded, saved and saved under a new
// name, and the export INI chosen. The file dialogs start in the working
// folder's "Data/Scenes/" ("SaverData/" for the export) and hand back the
// full path chosen, which is what is read or written. A scene file that does
// not load leaves the open scene and its name as they were; scenes are
// written only inside the working folder; every refusal and failure shows a
// message.
#pragma once

class SceneManager;

namespace SceneFileDialogs {

void Load(SceneManager& scene);
// Back to the current scene's file without a dialog; without one, as SaveAs.
void Save(SceneManager& scene);
void SaveAs(SceneManager& scene);
// The export INI chosen, then the package it describes.
void Export(SceneManager& scene);

}  // namespace SceneFileDialogs
