// The meshes the engine and the editor load by name that the content build
// generates: the editor's marker meshes (as version 0x0300 files without
// bones, as the editor's markers always were), the demo's skinned column
// (version 0x0306: two bones, a bend joint and a locator at its tip) and the
// 3D clock's hand (a slim bar one unit long about its centre, one material).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/EmdContents.h"

class MarkerShapes {
 public:
  // Shape names, each also the base name of the file it is written as.
  static std::vector<std::string> Markers();
  // The skinned demo column, written as "Column.EMD".
  static const char* const kColumn;
  // The clock hand, written as "ClockHand.EMD".
  static const char* const kClockHand;

  // False for an unknown shape name.
  static bool Build(const std::string& shape, EmdContents* contents);
  static uint16_t VersionOf(const std::string& shape);

  // The column's joint height and its bones: "Root" at the origin and
  // "Joint" at the joint, the child of "Root".
  static const float kColumnJoint;
  static const float kColumnHeight;

 private:
  static void BuildColumn(EmdContents* contents);
  static void BuildClockHand(EmdContents* contents);
};
