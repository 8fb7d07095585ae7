/*
 * Copies transform parts between a node and its linked gizmo, with a bit mask choosing the parts.
 * Both directions do nothing when the node has no gizmo.
 */
#include "scene/GizmoExchange.h"

#include "scene/SceneManager.h"
#include "scene/SceneNode.h"
#include "scene/TransformGizmo.h"

void TakeFromGizmo(SceneNode& node, int parts) {
  const TransformGizmo* gizmo = node.gizmo;
  if (!gizmo) return;
  if (parts & GizmoPosition) node.SetPosition(gizmo->Position.x, gizmo->Position.y, gizmo->Position.z);
  if (parts & GizmoRotation) node.rotation = gizmo->Rotation;
  // With GizmoScale alone only sx changes; sy and sz keep their values.
  if (parts & (GizmoScale | GizmoScaleAxes)) node.sx = gizmo->Scale.x;
  if (parts & GizmoScaleAxes) {
    node.sy = gizmo->Scale.y;
    node.sz = gizmo->Scale.z;
  }
  // Set before Update, so that the update run here already sees the transform as changed.
  node.transformDirty = 1;
  node.Update(0.0f, SceneManager::UpdateCode);
}

void PutIntoGizmo(const SceneNode& node, int parts) {
  TransformGizmo* gizmo = node.gizmo;
  if (!gizmo) return;
  if (parts & GizmoPosition) gizmo->Position = D3DXVECTOR3(node.x, node.y, node.z);
  if (parts & GizmoRotation) gizmo->Rotation = node.rotation;
  if (parts & (GizmoScale | GizmoScaleAxes)) gizmo->Scale = D3DXVECTOR3(node.sx, node.sy, node.sz);
  if (parts & GizmoScaleAxes) gizmo->ScaleAxes = 2;
}
