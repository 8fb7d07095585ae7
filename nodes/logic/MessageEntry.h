// One picture of a Messages node (XML element "message"): its place and size
// on a 1024 x 768 screen and its picture file.
#pragma once

#include "engine/render/TextureHandle.h"
#include "scene/FileParam.h"

struct MessageEntry {
  float x = 200.0f, y = 200.0f, w = 100.0f, h = 100.0f;
  FileParam picture = {{}, {}, "*.*"};
  TextureHandle texture;
};
