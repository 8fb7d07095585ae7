// The skin of one widget class, found by the class's type name: its
// parameters and elements in file order. Lookups take the first match of
// an id (compared exactly) and answer none, 0 or white for a missing one.
#pragma once

#include <vector>

#include "engine/render/Color4.h"
#include "gui/SkinElement.h"
#include "gui/SkinParam.h"

class WidgetMetrics {
 public:
  static constexpr int IdLength = 32;

  const SkinElement* FindElement(const char* elementId) const;
  // The first "float" parameter of that id; 0 when there is none.
  float GetFloat(const char* paramId) const;
  // The first "color" parameter of that id; (1, 1, 1, 1) when there is none.
  Color4 GetColor(const char* paramId) const;

  char id[IdLength] = "";
  std::vector<SkinParam> params;
  std::vector<SkinElement> elements;
};
