/*
 * Moves values between an editor panel and a logic node: a panel's visibility, a text field copied
 * into a fixed-size member, and a file picked in a dialog stored in a FileParam.
 */
#include "nodes/logic/PanelFields.h"

#include <cstdio>
#include <cstring>

#include "engine/files/FileDialogs.h"
#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiRoot.h"
#include "scene/FileParam.h"

namespace {

const char* const StartFolder = "\\Data\\";

}  // namespace

void ShowNodePanel(const char* dialogId, int show) { g_GuiRoot.SetVisibleById(dialogId, show != 0); }

void ReadPanelText(const char* widgetId, char* member, size_t size) {
  snprintf(member, size, "%s", g_GuiRoot.GetTextById(widgetId));
}

bool ChoosePanelFile(FileParam& file) {
  g_RenderDevice.PresentIfOddFrame(nullptr, nullptr, nullptr, nullptr);
  char name[kFileDialogBufferSize] = {};
  char folder[kFileDialogBufferSize] = {};
  if (!ShowOpenFileDialog(name, folder, StartFolder, file.filter, g_RenderDevice.focusWindow)) return false;
  // A text exactly as long as its field counts as too long, because snprintf keeps the last byte
  // for the terminator.
  if (strlen(name) >= sizeof file.fileName || strlen(folder) >= sizeof file.folder)
    g_Log.Write("The chosen file %s%s does not fit its field and is cut", folder, name);
  snprintf(file.fileName, sizeof file.fileName, "%s", name);
  snprintf(file.folder, sizeof file.folder, "%s", folder);
  return true;
}
