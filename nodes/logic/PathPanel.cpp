/*
 * Ties the selected record and the flags of a path to the widgets of its owner's panel. Refresh
 * writes the record into the widgets, Read takes typed numbers back into it, and RunButtons edits
 * the path and tells the owner whether to refresh. Widget ids are built from the owner's prefix,
 * so the same code serves both panels, and camera_ keeps it away from widgets that only the camera
 * track has.
 */
#include "nodes/logic/PathPanel.h"

#include "gui/EditBox.h"
#include "gui/GuiRoot.h"
#include "nodes/logic/PanelFields.h"
#include "nodes/logic/PathOwnerEditing.h"
#include "nodes/logic/SplinePath.h"
#include "scene/NodePanel.h"

namespace {

const int ToggleStyle = 2;
// What a speed of 0 typed into the panel becomes.
const float SlowestSpeed = 0.01f;

// Only an exact 0 is replaced; 0.001 stays as typed.
float NotZero(float value) { return value == 0 ? SlowestSpeed : value; }

}  // namespace

PathPanel::PathPanel(const char* prefix, bool camera) : prefix_(prefix), camera_(camera) {}

// At most one button acts in a call, the first pressed one in the order of the chain; only the
// final else reports that nothing happened.
bool PathPanel::RunButtons(SplinePath& path) const {
  bool acted = true;
  if (IsPanelPressed(Id("Add").c_str())) {
    InsertKeyAtEye(path);
  } else if (IsPanelPressed(Id("Del").c_str())) {
    path.DeleteSelectedPoint();
  } else if (IsPanelPressed(Id("Loop").c_str())) {
    path.ToggleLoop();
  } else if (camera_ && IsPanelPressed(Id("UseTPt").c_str())) {
    path.ToggleTangentPoint();
  } else if (IsPanelPressed(Id("AutoTangent").c_str())) {
    path.ToggleAutoTangent();
  } else if (IsPanelPressed(Id("UseRotation").c_str())) {
    path.ToggleUseRotation();
  } else if (IsPanelPressed(Id("Apply2All").c_str())) {
    path.ApplySpeedToAll();
  } else {
    acted = false;
  }
  return acted;
}

void PathPanel::Refresh(const SplinePath& path) const {
  const bool key = path.IsKeySelected();
  // The range test guards the index into points. A selected key must also pass it, since the key
  // branches below dereference point without testing it again.
  const bool any = path.selectedRecord >= 0 && path.selectedRecord < path.recordCount;
  const SplinePoint* point = any ? &path.points[path.selectedRecord] : nullptr;
  // On the bare track a selected handle still shows its speed, but read-only, because editing
  // follows key and not any.
  ShowField("ESP", key || (any && !camera_) ? &point->Speed : nullptr, key);
  if (camera_) {
    ShowField("EFZ", key ? &point->FreezeTime : nullptr, key);
    ShowField("ERSP", key ? &point->RotSpeed : nullptr, key);
  }
  ShowFlags(path);
  g_GuiRoot.SetCheckedById(Id("UseRotation").c_str(), key && point->useRotation);
}

void PathPanel::Read(SplinePath& path) const {
  const bool key = path.IsKeySelected();
  if (key) {
    SplinePoint& point = path.points[path.selectedRecord];
    ReadEditedNumber(Id("ESP").c_str(), point.Speed);
    // The number is read straight into the record, so the zero test has to come after the read.
    point.Speed = NotZero(point.Speed);
    if (camera_) {
      ReadEditedNumber(Id("EFZ").c_str(), point.FreezeTime);
      ReadEditedNumber(Id("ERSP").c_str(), point.RotSpeed);
      point.RotSpeed = NotZero(point.RotSpeed);
    }
  }
  if (camera_) {
    ShowFlags(path);
  } else {
    // The bare track updates just its Loop box here; AutoTangent and UseRotation keep what Refresh
    // last showed.
    g_GuiRoot.SetCheckedById(Id("Loop").c_str(), path.Loped);
  }
}

void PathPanel::PrepareCheckBoxes() const {
  for (const char* name : {"Loop", "AutoTangent", "UseRotation"})
    g_GuiRoot.SetStyleById(Id(name).c_str(), ToggleStyle);
  if (camera_) g_GuiRoot.SetStyleById(Id("UseTPt").c_str(), ToggleStyle);
}

void PathPanel::ShowField(const char* name, const float* value, bool editable) const {
  const std::string id = Id(name);
  if (value) {
    ShowPanelNumber(id.c_str(), *value);
  } else {
    g_GuiRoot.SetTextById(id.c_str(), "");
  }
  // Set on every call, because the same box changes between editable and read-only as the
  // selection moves.
  g_GuiRoot.SetStyleById(id.c_str(), editable ? EditBox::kUnsignedDecimal : EditBox::kReadOnly);
}

// Loop, and with a key selected its target point and generated tangents.
void PathPanel::ShowFlags(const SplinePath& path) const {
  const bool key = path.IsKeySelected();
  const SplinePoint* point = key ? &path.points[path.selectedRecord] : nullptr;
  g_GuiRoot.SetCheckedById(Id("Loop").c_str(), path.Loped);
  if (camera_) g_GuiRoot.SetCheckedById(Id("UseTPt").c_str(), key && point->UseTPoint);
  g_GuiRoot.SetCheckedById(Id("AutoTangent").c_str(), key && point->autoGenTangent);
}
