// The editor operations CameraTrack and Track share on the path they own:
// the path and its markers drawn while selected, the pick under the cursor
// and the editing keys.
#pragma once

#include "engine/assets/ModelHandle.h"
#include "nodes/logic/SplineMotionState.h"
#include "nodes/logic/SplinePath.h"
#include "scene/MouseStep.h"

class SceneNode;
class TransformGizmo;

// The path, the traveller's marker (with more than 2 records) and the
// marker on a selected key, turned as the gizmo.
void DrawOwnedPath(const SplinePath& path, const SplineMotionState& motion, const ModelHandle& marker,
                   const TransformGizmo* gizmo);
// With the left button down over the scene, no modal dialog and the gizmo
// not dragged: picks the record under the cursor. True when it picked.
bool PickOnPath(SplinePath& path, const MouseStep& step, const TransformGizmo* gizmo);
// A key after the selected one at the view camera's eye, turned to its
// angles, with key time 0. The path offset is taken off, so the key lands at
// the camera however the path was moved. False when nothing was added.
bool InsertKeyAtEye(SplinePath& path);
// Y delete, U key to the eye, P insert at the eye, O next, I previous, T
// loop, and for a camera track R tangent point on/off and E tangent point
// to the eye; then O flips the generated tangents and I the key rotation of
// the record they selected. Points placed at the eye take off the path
// offset, as InsertKeyAtEye does; the gizmo follows every change of the
// selection or the selected key. True when a key that changes what the
// owner's panel shows was struck.
bool RunPathKeys(SceneNode& owner, SplinePath& path, bool cameraKeys);
