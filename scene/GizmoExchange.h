// The transform exchange most node types' gizmo slots make: the parts a
// type moves with the gizmo go into it on SyncGizmo and come back on
// ApplyGizmo, after which the node is marked changed for one update and
// runs that update at once.
#pragma once

class SceneNode;

// GizmoScaleAxes: the three axes scaled apart (ScaleAxes 2), for the box
// types.
enum GizmoPart { GizmoPosition = 1, GizmoRotation = 2, GizmoScale = 4, GizmoScaleAxes = 8 };

// Position through SetPosition, the rotation matrix, and sx from the
// gizmo's x scale (sx, sy, sz from its three with GizmoScaleAxes); nothing
// without a linked gizmo.
void TakeFromGizmo(SceneNode& node, int parts);
// Position, rotation matrix, and sx, sy, sz into the linked gizmo; with
// GizmoScaleAxes the gizmo also scales the three axes apart.
void PutIntoGizmo(const SceneNode& node, int parts);
