// One mesh of the model manager under its name and folder; slots are never
// removed, and a failed load leaves the slot not loaded.
#pragma once

#include <memory>

#include "engine/assets/EmdMesh.h"

struct ModelSlot {
  std::unique_ptr<EmdMesh> mesh;
  char name[128] = "";
  char folder[128] = "";
  bool loaded = false;
};
