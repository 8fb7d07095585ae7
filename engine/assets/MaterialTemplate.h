// One material file (".emt" built in, ".mtl" saved by the user): the effect it
// draws with, its light batching and its parameter defaults. The template-level
// operations work on the current values, which are its own defaults or those
// of the instance that made itself current, so one rollout serves them all.
#pragma once

#include "engine/assets/MaterialValues.h"

class MaterialTemplate {
 public:
  static constexpr int NameSize = 256;
  static constexpr int TechniqueSize = 64;
  // Holds "rolloutmtl_" + the longest name.
  static constexpr int RolloutIdSize = 272;

  MaterialTemplate() = default;
  // Instances and the current values point into the template: it never moves.
  MaterialTemplate(const MaterialTemplate&) = delete;
  MaterialTemplate& operator=(const MaterialTemplate&) = delete;

  // ---- Editing panel ------------------------------------------------------
  // Names the rollout and, in the template's own values, each parameter's
  // value widget; the rollout itself is the model panel's
  // (scene/MaterialRollout.h).
  void NameRollout();

  void AddInstance() { ++instanceCount; }
  void DropInstance() { --instanceCount; }
  void ResetCurrentValues();

  char rolloutId[RolloutIdSize] = "";
  char name[NameSize] = "";
  char folder[NameSize] = "";
  // The effect base name the material draws with.
  char technique[TechniqueSize] = "";
  // 0 for ".emt", 1 for ".mtl".
  unsigned char userFlag = 0;
  MaterialValues values;
  MaterialValues* currentValues = &values;
  int instanceCount = 0;
};
