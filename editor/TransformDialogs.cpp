/*
 * Carries numbers between the text fields of three modal dialogs and the scene's gizmo. Opening
 * one stores the gizmo's value in the scene, then shows it and sets which fields can be edited.
 * Applying offsets reads the last three fields, changes the gizmo and shows the result, which also
 * puts the offsets back to "0". The absolute fields of a visible move or scale dialog are polled
 * instead, and each is compared with the value it was written from, so that showing two decimals
 * does not round the gizmo.
 */
#include "editor/TransformDialogs.h"

#include <algorithm>

#include "engine/render/RenderMath.h"
#include "gui/GuiRoot.h"
#include "scene/NodeGfx.h"
#include "scene/NodePanel.h"
#include "scene/SceneManager.h"

namespace {

// Edit-box styles.
const int kReadOnly = 1, kSignedFloat = 2, kUnsignedFloat = 4;
// Pi / 180: 90 degrees become about 1.5708 radians.
const float kDegreesToRadians = 0.017453292f;
// The fields show "%4.2f".
const int kFieldDecimals = 2;

// The fields of one dialog: absolute x, y, z, then offsets x, y, z.
struct DialogFields {
  const char* dialog;
  const char* fields[6];
};
const DialogFields kMove = {"IDD_NODEMOVE",
                            {"IDNDM_pX", "IDNDM_pY", "IDNDM_pZ", "IDNDM_oX", "IDNDM_oY", "IDNDM_oZ"}};
const DialogFields kRotate = {"IDD_NODEROTATE",
                              {"IDNDR_pX", "IDNDR_pY", "IDNDR_pZ", "IDNDR_oX", "IDNDR_oY", "IDNDR_oZ"}};
const DialogFields kScale = {"IDD_NODESCALE",
                             {"IDNDS_pX", "IDNDS_pY", "IDNDS_pZ", "IDNDS_oX", "IDNDS_oY", "IDNDS_oZ"}};

// The field styles of the scale dialog by the gizmo's ScaleAxes 0, 1, 2.
const int kScaleStyles[3][6] = {
    {kUnsignedFloat, kReadOnly, kReadOnly, kSignedFloat, kReadOnly, kReadOnly},
    {kUnsignedFloat, kUnsignedFloat, kReadOnly, kSignedFloat, kSignedFloat, kReadOnly},
    {kUnsignedFloat, kUnsignedFloat, kUnsignedFloat, kSignedFloat, kSignedFloat, kSignedFloat},
};

void WriteField(const char* id, float value) { ShowPanelNumber(id, value, kFieldDecimals); }

// An absolute field read every frame: one that still shows `current` as the
// dialog wrote it leaves the value unrounded.
float ReadEditedField(const char* id, float current, float otherwise) {
  // ReadEditedNumber updates the local `current`, which is then returned. A value of 1.23456 shows
  // as "1.23": while the field still reads so, 1.23456 comes back; once "1.50" is typed, 1.5 does.
  ReadEditedNumber(id, current, otherwise, kFieldDecimals);
  return current;
}

// Clearing the offsets here makes each one count once: after an offset of 5 is applied, a second
// Enter adds 0 rather than 5 again.
void ShowValues(const DialogFields& dialog, const D3DXVECTOR3& values) {
  WriteField(dialog.fields[0], values.x);
  WriteField(dialog.fields[1], values.y);
  WriteField(dialog.fields[2], values.z);
  for (int i = 3; i < 6; ++i) g_GuiRoot.SetTextById(dialog.fields[i], "0");
}

D3DXVECTOR3 ReadOffsets(const DialogFields& dialog) {
  return D3DXVECTOR3(ReadPanelNumber(dialog.fields[3]), ReadPanelNumber(dialog.fields[4]),
                     ReadPanelNumber(dialog.fields[5]));
}

void Open(const DialogFields& dialog) {
  g_GuiRoot.SetVisibleById(dialog.dialog, true);
  g_GuiRoot.SetModalById(dialog.dialog, true);
}

// Taking the array by reference fixes its length at six, so a style table of another size does not
// compile.
void SetStyles(const DialogFields& dialog, const int (&styles)[6]) {
  for (int i = 0; i < 6; ++i) g_GuiRoot.SetStyleById(dialog.fields[i], styles[i]);
}

// The angles are in degrees, as ApplyRotateAngles converts the same fields to radians. Both must
// keep the same sign and axis order, or a shown rotation would not survive being entered again.
void ShowAngles(const D3DXMATRIX& rotation) {
  D3DXVECTOR3 angles;
  MatrixToEulerAngles(angles, rotation);
  ShowValues(kRotate, angles);
}

// Applied to each scale that is typed or added to, so no axis drops below ScaleFloor; a scale of 1
// with an offset of -5 ends at the floor.
float AtLeastFloor(float value) { return std::max(value, TransformGizmo::ScaleFloor); }

}  // namespace

namespace TransformDialogs {

// The old position is stored before any field is live, because the absolute fields start to drive
// the gizmo as soon as the dialog is visible.
void OpenMove(SceneManager& scene) {
  scene.KeptPosition = scene.gizmo.Position;
  Open(kMove);
  ShowValues(kMove, scene.gizmo.Position);
  for (const char* field : kMove.fields) g_GuiRoot.SetStyleById(field, kSignedFloat);
}

void ApplyMoveOffsets(SceneManager& scene) {
  scene.gizmo.Position += ReadOffsets(kMove);
  ShowValues(kMove, scene.gizmo.Position);
}

void OpenRotate(SceneManager& scene) {
  scene.KeptRotation = scene.gizmo.Rotation;
  Open(kRotate);
  ShowAngles(scene.gizmo.Rotation);
  for (const char* field : kRotate.fields) g_GuiRoot.SetStyleById(field, kSignedFloat);
}

void ApplyRotateOffsets(SceneManager& scene) {
  const D3DXVECTOR3 offsets = ReadOffsets(kRotate);
  D3DXMATRIX x, y, z;
  D3DXMatrixRotationX(&x, -offsets.x * kDegreesToRadians);
  D3DXMatrixRotationY(&y, -offsets.y * kDegreesToRadians);
  D3DXMatrixRotationZ(&z, -offsets.z * kDegreesToRadians);
  // With D3DX row vectors the left factor acts first: the present rotation, then the turns about
  // the fixed X, Y and Z axes. The angles shown afterwards come from the resulting matrix and need
  // not be the old angles plus the offsets.
  scene.gizmo.Rotation = scene.gizmo.Rotation * x * y * z;
  ShowAngles(scene.gizmo.Rotation);
}

void ApplyRotateAngles(SceneManager& scene) {
  const D3DXVECTOR3 angles(ReadPanelNumber(kRotate.fields[0]), ReadPanelNumber(kRotate.fields[1]),
                           ReadPanelNumber(kRotate.fields[2]));
  D3DXMATRIX x, y, z;
  D3DXMatrixRotationX(&x, -angles.x * kDegreesToRadians);
  D3DXMatrixRotationY(&y, -angles.y * kDegreesToRadians);
  D3DXMatrixRotationZ(&z, -angles.z * kDegreesToRadians);
  // The reverse of the factor order in ApplyRotateOffsets: here Z acts first and X last. The two
  // orders are not interchangeable, since matrix products depend on order. The fields are then
  // rewritten from the matrix, so a different but equal set of angles may appear.
  scene.gizmo.Rotation = z * y * x;
  ShowAngles(scene.gizmo.Rotation);
}

void OpenScale(SceneManager& scene) {
  scene.KeptScale = scene.gizmo.Scale;
  Open(kScale);
  ShowValues(kScale, scene.gizmo.Scale);
  const int axes = scene.gizmo.ScaleAxes;
  // Any other ScaleAxes value leaves the field styles as they were, as the table has only three
  // rows.
  if (axes >= 0 && axes <= 2) SetStyles(kScale, kScaleStyles[axes]);
}

// Axes that do not scale on their own follow X.
void ApplyScaleOffsets(SceneManager& scene) {
  const D3DXVECTOR3 offsets = ReadOffsets(kScale);
  D3DXVECTOR3& scale = scene.gizmo.Scale;
  const int axes = scene.gizmo.ScaleAxes;
  // X comes first because following axes copy its new value. With ScaleAxes 1, a scale of (2, 3,
  // 2) and offsets (0.5, -1, 0) give x = 2.5, y = 2 and z = 2.5, given a floor below 2.
  scale.x = AtLeastFloor(scale.x + offsets.x);
  scale.y = axes < 1 ? scale.x : AtLeastFloor(scale.y + offsets.y);
  scale.z = axes < 2 ? scale.x : AtLeastFloor(scale.z + offsets.z);
  ShowValues(kScale, scale);
  for (int i = 3; i < 6; ++i) g_GuiRoot.SetStyleById(kScale.fields[i], kSignedFloat);
}

void Close(const char* dialogId) {
  g_GuiRoot.SetVisibleById(dialogId, false);
  g_GuiRoot.SetModalById(dialogId, false);
}

void TakeAbsoluteFields(SceneManager& scene) {
  TransformGizmo& gizmo = scene.gizmo;
  if (g_GuiRoot.IsVisibleById(kMove.dialog)) {
    D3DXVECTOR3& position = gizmo.Position;
    // All three components are read before the assignment, so each field is compared with its own
    // old value.
    position = D3DXVECTOR3(ReadEditedField(kMove.fields[0], position.x, 0),
                           ReadEditedField(kMove.fields[1], position.y, 0),
                           ReadEditedField(kMove.fields[2], position.z, 0));
  }
  if (!g_GuiRoot.IsVisibleById(kScale.dialog)) return;
  D3DXVECTOR3& scale = gizmo.Scale;
  const float floor = TransformGizmo::ScaleFloor;
  // X must be settled before Y and Z, which may copy it.
  scale.x = AtLeastFloor(ReadEditedField(kScale.fields[0], scale.x, floor));
  scale.y = gizmo.ScaleAxes <= 0 ? scale.x : AtLeastFloor(ReadEditedField(kScale.fields[1], scale.y, floor));
  scale.z = gizmo.ScaleAxes < 2 ? scale.x : AtLeastFloor(ReadEditedField(kScale.fields[2], scale.z, floor));
  // Following axes are not read from their fields, so those are rewritten here to keep up with X:
  // with ScaleAxes 1, typing 2 in X also shows 2.00 in Z.
  if (gizmo.ScaleAxes <= 0) WriteField(kScale.fields[1], scale.y);
  if (gizmo.ScaleAxes < 2) WriteField(kScale.fields[2], scale.z);
}

}  // namespace TransformDialogs

// The selection reads its panel, then the absolute fields of an open move or
// scale dialog go into the gizmo.
void SceneManager::ApplyTransformDialogs() {
  // The panels are read before the dialogs, so an open dialog has the last word on the gizmo.
  // Either selection pointer may be null.
  if (SelectedNode) SelectedNode->ReadPanel();
  if (SelectedGfx) SelectedGfx->ReadPanel();
  TransformDialogs::TakeAbsoluteFields(*this);
}
