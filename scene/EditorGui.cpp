/*
 * Answers the editor's questions about the GUI by reading the global root and listener. Callers go
 * through Current, which prefers an installed object to the built-in one.
 */
#include "scene/EditorGui.h"

#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"

namespace {

EditorGui* g_installed = nullptr;

}  // namespace

// The listener pointing at the root is what counts as being set up.
bool EditorGui::IsInitialised() { return g_GuiListener.target == &g_GuiRoot; }

int EditorGui::MouseState() { return g_GuiRoot.mouseState; }

int EditorGui::LastEventCode() { return g_GuiRoot.lastEventCode; }

bool EditorGui::IsMouseOverGui(const MouseStep& step) {
  PointerRecord pointer;
  pointer.x = step.x;
  pointer.y = step.y;
  pointer.pixelX = static_cast<float>(step.pixelX);
  pointer.pixelY = static_cast<float>(step.pixelY);
  float px, py;
  // The root converts the fractions and pixels into px and py, the units its hit test takes.
  g_GuiRoot.ToGuiUnits(pointer, px, py);
  return g_GuiRoot.IsMouseOverGui(px, py);
}

bool EditorGui::IsModal() { return g_GuiRoot.IsDialogOpen(); }

EditorGui& EditorGui::Current() {
  static EditorGui root;
  return g_installed ? *g_installed : root;
}

void EditorGui::Install(EditorGui* answers) { g_installed = answers; }
