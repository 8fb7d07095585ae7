// The material rollout of the model panel: one per template, built once
// inside the panel and serving every instance of it. An instance first makes
// its values the template's current ones; the rollout shows and reads
// whatever values are current.
#pragma once

class MaterialInstance;
class MaterialTemplate;

class MaterialRollout {
 public:
  // The hidden rollout "Material properties" inside the parent, with a label
  // and a value widget per parameter (an edit box for an int or a float, a
  // colour swatch for a colour); the template keeps the ids.
  static void BuildRollout(MaterialTemplate& material, const char* parentId);
  static void ShowRollout(const MaterialTemplate& material, int flag);
  // The current values in the widgets.
  static void ShowValues(const MaterialTemplate& material);
  // This input step's Enter in a field into the current values, or a
  // double click on a swatch opening the colour picker on its colour; the
  // swatches follow the colours, so they follow the picker live.
  static void ReadValues(MaterialTemplate& material);

  // The same for an instance, its values made current first; nothing
  // without an instance or a template.
  static void OpenRollout(MaterialInstance* instance, int flag);
  static void ShowValues(MaterialInstance* instance);
  static void ReadValues(MaterialInstance* instance);
};
