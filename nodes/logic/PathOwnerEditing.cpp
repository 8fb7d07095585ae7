#include "nodes/logic/PathOwnerEditing.h"

#include "engine/input/InputDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "nodes/logic/EditorInput.h"
#include "scene/EditorGui.h"
#include "scene/MarkerPlacement.h"
#include "scene/SceneNode.h"
#include "scene/TransformGizmo.h"
#include "scene/ViewCamera.h"

namespace {

const int KeyY = 21, KeyU = 22, KeyP = 25, KeyO = 24, KeyI = 23, KeyT = 20, KeyR = 19, KeyE = 18;
const float TravellerShare = 0.35f;
const float KeyMarkerShare = 0.5f;

// The eye as a record position of the path.
D3DXVECTOR3 EyeOnPath(const SplinePath& path) {
  // A camera at x 25 over a path moved by 10 gives record x 15, which the offset brings back to
  // 25.
  return D3DXVECTOR3(ViewCamera::xc - path.offsetX, ViewCamera::yc - path.offsetY,
                     ViewCamera::zc - path.offsetZ);
}

}  // namespace

void DrawOwnedPath(const SplinePath& path, const SplineMotionState& motion, const ModelHandle& marker,
                   const TransformGizmo* gizmo) {
  path.Draw();
  if (path.recordCount > 2) {
    const D3DXVECTOR3 position(motion.x, motion.y, motion.z);
    D3DXMATRIX turn;
    D3DXMatrixRotationQuaternion(&turn, &motion.orientation);
    DrawMarker(marker, position, turn,
               TravellerShare * ViewDepthScale(position.x, position.y, position.z, g_RenderDevice));
  }
  if (!path.IsKeySelected()) return;
  const SplinePoint& key = path.points[path.selectedRecord];
  D3DXMATRIX turn;
  D3DXMatrixIdentity(&turn);
  // Without a gizmo the identity set above stays and the marker is drawn unturned.
  if (gizmo) turn = gizmo->Rotation;
  DrawMarker(marker, D3DXVECTOR3(key.x, key.y, key.z), turn,
             KeyMarkerShare * ViewDepthScale(key.x, key.y, key.z, g_RenderDevice));
}

bool PickOnPath(SplinePath& path, const MouseStep& step, const TransformGizmo* gizmo) {
  EditorGui& gui = EditorGui::Current();
  // Dragging the gizmo also holds the left button, so without that test a drag could change the
  // selection under it.
  if (!g_InputDevice.IsMouseButtonDown(0) || gui.IsModal() || (gizmo && gizmo->IsDragging()) ||
      gui.IsMouseOverGui(step))
    return false;
  path.PickPoint(step.x, step.y);
  return true;
}

bool InsertKeyAtEye(SplinePath& path) {
  const D3DXVECTOR3 eye = EyeOnPath(path);
  return path.InsertPoint(eye.x, eye.y, eye.z, ViewCamera::alpha, ViewCamera::betta, 0);
}

// The tests are separate ifs, so several keys struck together all act, in the order written.
bool RunPathKeys(SceneNode& owner, SplinePath& path, bool cameraKeys) {
  bool shown = false;
  if (IsEditorKeyStruck(KeyY)) {
    path.DeleteSelectedPoint();
    shown = true;
  }
  if (IsEditorKeyStruck(KeyU)) {
    const D3DXVECTOR3 eye = EyeOnPath(path);
    path.MoveSelectedPointTo(eye.x, eye.y, eye.z);
    path.SetPointRotation(path.selectedRecord, ViewCamera::alpha, ViewCamera::betta);
    // Runs after both the move and the turn, so the geometry is built from the finished key; the
    // gizmo follows last.
    path.UpdateGeometry();
    owner.SyncGizmo();
  }
  if (IsEditorKeyStruck(KeyP)) {
    InsertKeyAtEye(path);
    shown = true;
  }
  if (IsEditorKeyStruck(KeyO)) path.SelectNext();
  if (IsEditorKeyStruck(KeyI)) path.SelectPrevious();
  if (IsEditorKeyStruck(KeyT)) {
    path.ToggleLoop();
    shown = true;
  }
  if (cameraKeys && IsEditorKeyStruck(KeyR)) {
    path.ToggleTangentPoint();
    shown = true;
  }
  if (cameraKeys && IsEditorKeyStruck(KeyE)) {
    const D3DXVECTOR3 eye = EyeOnPath(path);
    path.SetTangentPoint(eye.x, eye.y, eye.z);
  }
  if (IsEditorKeyStruck(KeyO)) path.ToggleAutoTangent();
  if (IsEditorKeyStruck(KeyI)) path.ToggleUseRotation();
  if (IsEditorKeyStruck(KeyO) || IsEditorKeyStruck(KeyI)) {
    owner.SyncGizmo();
    shown = true;
  }
  return shown;
}
