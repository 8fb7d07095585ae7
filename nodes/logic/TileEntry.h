// One tile picture of a GN_Tiled_Line (XML element "Tile").
#pragma once

#include "engine/render/TextureHandle.h"
#include "scene/FileParam.h"

struct TileEntry {
  FileParam picture = {{}, {}, "*.*"};
  TextureHandle texture;
};
