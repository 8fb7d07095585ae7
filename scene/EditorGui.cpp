#include "scene/EditorGui.h"

namespace {

EditorGui* g_installed = nullptr;

}  // namespace

EditorGui& EditorGui::Current() {
  static EditorGui none;
  return g_installed ? *g_installed : none;
}

void EditorGui::Install(EditorGui* answers) { g_installed = answers; }
