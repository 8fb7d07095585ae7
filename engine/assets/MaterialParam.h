// One named, typed effect parameter of a material: an int, a float or a
// colour, set on the effect by its name before every draw.
#pragma once

struct MaterialParam {
  static constexpr int TypeInt = 0;
  static constexpr int TypeFloat = 1;
  static constexpr int TypeColor = 2;
  // A "type%i" word that is none of the three: the parameter is never applied.
  static constexpr int TypeUnknown = -1;

  static constexpr int NameSize = 32;
  // Holds "rolloutmtl_widget_" + the longest rollout id + the index.
  static constexpr int WidgetIdSize = 320;

  int type = TypeFloat;
  int intValue = 0;
  float floatValue = 0.0f;
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  char widgetId[WidgetIdSize] = "";
  char name[NameSize] = "";
};
