// The panel part the two path owners share, under each owner's id prefix
// ("IDCT_" for the camera track, "IDTRK_" for the bare track): buttons that
// edit the path, the selected record's fields and the check boxes (toggle
// buttons) of its flags. The camera track's panel adds the tangent point,
// the freeze time and the turn speed.
#pragma once

#include <string>

class SplinePath;

class PathPanel {
 public:
  PathPanel(const char* prefix, bool camera);

  // Add (a key at the eye), Delete, Loop, Target point (camera), Auto
  // tangent, Key rotation and Apply to all, each on a click or Enter. True
  // when one of them acted, so the owner refreshes the panel and the gizmo.
  bool RunButtons(SplinePath& path) const;
  // The selected record's values, editable for a key; emptied and read-only
  // for a handle or no selection (the bare track shows any record's speed).
  void Refresh(const SplinePath& path) const;
  // A selected key takes the fields (a speed or turn speed of 0 becomes
  // 0.01); the check boxes show the path's flags.
  void Read(SplinePath& path) const;
  // The check boxes become toggle buttons.
  void PrepareCheckBoxes() const;

  // The widget of the owner with the name after the prefix.
  std::string Id(const char* name) const { return prefix_ + name; }

 private:
  // The field shows the value ("%4.3f", nothing for none) and takes input
  // only when editable.
  void ShowField(const char* name, const float* value, bool editable) const;
  void ShowFlags(const SplinePath& path) const;

  std::string prefix_;
  bool camera_;
};
