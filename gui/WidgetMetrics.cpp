/*
 * Looks up skin values by plain linear search.
 */
#include "gui/WidgetMetrics.h"

#include <cstring>

// The result points into the elements vector and dangles once that vector reallocates.
const SkinElement* WidgetMetrics::FindElement(const char* elementId) const {
  for (const SkinElement& element : elements) {
    if (strcmp(element.id, elementId) == 0) return &element;
  }
  return nullptr;
}

float WidgetMetrics::GetFloat(const char* paramId) const {
  for (const SkinParam& param : params) {
    // The type is tested as well, so a colour of the same id does not hide a later float.
    if (param.type == SkinParam::FloatType && strcmp(param.id, paramId) == 0) return param.value;
  }
  return 0.0f;
}

Color4 WidgetMetrics::GetColor(const char* paramId) const {
  for (const SkinParam& param : params) {
    if (param.type == SkinParam::ColorType && strcmp(param.id, paramId) == 0) return param.colour;
  }
  return Color4();
}
