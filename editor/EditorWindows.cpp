/*
 * Loads the five layout files into the GUI root and only then shows two windows by identifier, so
 * that both exist by the time they are looked up.
 */
#include "editor/EditorWindows.h"

#include "gui/GuiRoot.h"

namespace {

const char* const kLayoutFiles[] = {"Data/Editor/ControlPanel.txt", "Data/Editor/NodeEditor.txt",
                                    "Data/Editor/MoveDialog.txt", "Data/Editor/RotateDialog.txt",
                                    "Data/Editor/ScaleDialog.txt"};
const char* const kShownWindows[] = {"IDD_ControlPanel", "IDD_NODEED"};

}  // namespace

void LoadEditorWindows() {
  for (const char* file : kLayoutFiles) g_GuiRoot.LoadWindowFile(file);
  for (const char* window : kShownWindows) g_GuiRoot.SetVisibleById(window, true);
}
