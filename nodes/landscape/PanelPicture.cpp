/*
 * Lets the dialog write into a full-size buffer first and copies to the caller's array only once a
 * picture was chosen.
 */
#include "nodes/landscape/PanelPicture.h"

#include <cstdio>

#include "engine/files/FileDialogs.h"
#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"

bool ChoosePanelPicture(char* name, size_t nameSize, const char* title, const char* startSubfolder) {
  if (nameSize == 0) return false;
  g_RenderDevice.PresentIfOddFrame(nullptr, nullptr, nullptr, nullptr);
  char chosen[kFileDialogBufferSize] = {};
  if (!ShowPictureDialog(chosen, title, startSubfolder, g_RenderDevice.focusWindow)) return false;
  // snprintf returns the length the whole name needs, so a result equal to nameSize already means
  // one lost character.
  if (snprintf(name, nameSize, "%s", chosen) >= static_cast<int>(nameSize))
    g_Log.Write("Picture name cut to %i characters: %s", static_cast<int>(nameSize) - 1, name);
  return true;
}
