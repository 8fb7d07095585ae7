// The editor's mouse and key steps of the tools' frame: the gizmo follows
// the mouse outside the GUI, and the selection takes the gizmo's values
// after every step, which is how drags and the transform dialogs reach it.
#include "gui/GuiRoot.h"
#include "scene/NodeGfx.h"
#include "scene/SceneManager.h"

void SceneManager::OnEditorMouse(const MouseStep& step) {
  if (!g_GuiRoot.IsMouseOverGui(static_cast<float>(step.pixelX), static_cast<float>(step.pixelY))) {
    gizmo.OnMouse(step);
  }
  if (!SelectedNode || playing) return;
  if (SelectedGfx) {
    SelectedGfx->ApplyGizmo();
  } else {
    SelectedNode->ApplyGizmo();
  }
}

void SceneManager::OnEditorKeys() { gizmo.SnapToCamera(); }
