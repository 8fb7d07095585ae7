/*
 * Runs the picture dialog into a local buffer, so that the caller's name is written only after a
 * choice.
 */
#include "nodes/objects/PanelHelpers.h"

#include <cstdio>

#include "engine/files/FileDialogs.h"
#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"

namespace {

const char kTextureTitle[] = "SelectTexture";
const char kTextureFolder[] = "/Data/Textures/";

}  // namespace

bool ChooseTexture(char* name, size_t size) {
  g_RenderDevice.PresentIfOddFrame(nullptr, nullptr, nullptr, nullptr);
  char chosen[kFileDialogBufferSize] = {};
  if (!ShowPictureDialog(chosen, kTextureTitle, kTextureFolder, g_RenderDevice.focusWindow)) return false;
  // snprintf returns the full length wanted: 70 characters for a 64-byte name return 70, and 63
  // are kept.
  if (static_cast<size_t>(snprintf(name, size, "%s", chosen)) >= size)
    g_Log.Write("Texture name %s is cut to %s", chosen, name);
  return true;
}
