/*
 * Turns a file parameter into a texture handle, a default one when no file is named.
 */
#include "scene/FileParam.h"

#include "engine/render/TextureManager.h"

TextureHandle LoadFileTexture(const FileParam& file) {
  if (file.fileName[0] == '\0') return TextureHandle();
  return g_TextureManager.Load(file.fileName, file.folder, true);
}
