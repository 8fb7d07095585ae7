// One material of a model: the template it was made from, its draw level
// and alpha reference, and the instance of the template's values it owns.
#pragma once

class MaterialInstance;

struct ModelMaterial {
  char Techique[64] = "Single";
  int drawLevel = 0;
  float AlphaRef = 0.1f;
  MaterialInstance* instance = nullptr;
};
