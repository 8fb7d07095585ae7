// A file parameter of a node type: the chosen file, its folder and the filter
// of the file dialog that chooses it.
#pragma once

#include "engine/render/TextureHandle.h"

struct FileParam {
  char fileName[256];
  char folder[256];
  const char* filter;
};

// The file's picture through the texture manager, shared with everyone who
// asks for it by name and folder; an empty name loads nothing.
TextureHandle LoadFileTexture(const FileParam& file);
