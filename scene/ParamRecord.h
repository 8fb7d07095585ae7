// One editable parameter of a node type: its kind, the member of the bound
// node, its element name (also its label), the editor widget that shows it
// and the editor rollout holding it.
#pragma once

enum ParamKind {
  ParamBool = 0,    // a bool member
  ParamInt = 1,     // an int member
  ParamFloat = 2,   // a float member
  ParamString = 3,  // a char[256] member
  ParamColor = 4,   // four consecutive floats r, g, b, a
  ParamFile = 8,    // a FileParam member
};

struct ParamRecord {
  int kind = ParamBool;
  // The bound member of the current owner; null until bound.
  void* value = nullptr;
  char name[256] = {};
  // Set when the table's rollouts are built; empty until then.
  char widgetId[128] = {};
  char group[128] = {};
};
