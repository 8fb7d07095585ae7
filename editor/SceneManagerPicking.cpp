// The editor's mouse steps after the gizmo's (the Shift-drag copy, the
// mouse for the controllers during play or for the selection, picking by
// Ctrl+click) and its key step with the shortcuts.
#include <cmath>

#include "editor/EditorShortcuts.h"
#include "editor/SceneFileDialogs.h"
#include "engine/input/InputDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "scene/EditorGui.h"
#include "scene/NodeGfx.h"
#include "scene/SceneManager.h"

namespace {

const int LeftButton = 0;
const int EscapeKey = 1;
// A click this close to the last one (as fractions of the viewport) picks
// the next candidate of that click.
const float SameSpot = 0.01f;

BoundingBox MovedBox(const SceneNode& node) {
  const BoundingBox& box = node.box;
  return {box.maxX + node.x, box.minX + node.x, box.maxY + node.y,
          box.minY + node.y, box.maxZ + node.z, box.minZ + node.z};
}

// The depth of the node's position in view space.
float ViewDepth(const SceneNode& node, const D3DXMATRIX& view) {
  return node.x * view._13 + node.y * view._23 + node.z * view._33 + view._43;
}

}  // namespace

// The gizmo takes the mouse whenever the pointer is off the GUI; without a
// selection it is disabled (Select), so a hidden one catches no clicks.
void SceneManager::OnEditorMouse(const MouseStep& step) {
  const bool overGui = EditorGui::Current().IsMouseOverGui(step);
  if (!overGui) gizmo.OnMouse(step);
  if (SelectedNode && !playing) {
    if (SelectedGfx) {
      SelectedGfx->ApplyGizmo();
    } else {
      SelectedNode->ApplyGizmo();
    }
  }
  MouseStepAfterGizmo(step, overGui);
}

void SceneManager::MouseStepAfterGizmo(const MouseStep& step, bool overGui) {
  const bool leftDown = g_InputDevice.IsMouseButtonDown(LeftButton);
  if (!leftDown) pickPressUsed_ = false;
  CopyOnShiftDrag(leftDown, overGui);
  if (PassMouseOn(step)) return;
  if (!leftDown || pickPressUsed_ || EditorGui::Current().LastEventCode() != 0 || gizmo.IsDragging() ||
      overGui || !EditorShortcuts::IsHeld(EditorShortcuts::LeftCtrl))
    return;
  pickPressUsed_ = true;
  PickAt(step.x, step.y);
}

// One copy per drag: the gizmo goes on moving the copy, which is selected.
// During play the gizmo is not shown, so it copies nothing.
void SceneManager::CopyOnShiftDrag(bool leftDown, bool overGui) {
  if (DragCopied) {
    if (!gizmo.IsDragging() && !overGui) DragCopied = false;
    return;
  }
  if (playing || !SelectedNode || !gizmo.IsDragging() || overGui || !leftDown ||
      !EditorShortcuts::IsShiftHeld() || !SelectedNode->CanDragCopy())
    return;
  DragCopied = true;
  CopySelected(0);
  FillNodeList();
}

// True when the step ends here: paused, playing (the controllers take the
// mouse), or the selection's own tool owns the mouse.
bool SceneManager::PassMouseOn(const MouseStep& step) {
  if (paused) return true;
  if (playing) {
    for (SceneNode* controller : Controllers()) controller->OnEditorMouse(step);
    return true;
  }
  if (NodeGfx* extension = SelectedGfx) {
    extension->OnEditorMouse(step);
    return extension->editorBusy;
  }
  if (SceneNode* node = SelectedNode) {
    node->OnEditorMouse(step);
    return node->editorBusy;
  }
  return false;
}

// Again on the same spot: the next candidate of that click, wrapping; else
// a new ray, and the nearest node it hits or none.
void SceneManager::PickAt(float nx, float ny) {
  if (std::fabs(nx - LastClickX) < SameSpot && std::fabs(ny - LastClickY) < SameSpot) {
    if (PickCount > 0) {
      PickIndex = (PickIndex + 1) % PickCount;
      Select(PickCandidates[PickIndex].node, nullptr);
    }
  } else {
    CollectPickCandidates(nx, ny);
    PickIndex = PickCount > 0 ? 0 : -1;
    Select(PickCount > 0 ? PickCandidates[0].node : nullptr, nullptr);
  }
  LastClickX = nx;
  LastClickY = ny;
}

void SceneManager::CollectPickCandidates(float nx, float ny) {
  PickCount = 0;
  PickIndex = -1;
  D3DXMATRIX view;
  g_RenderDevice.GetViewMatrix(view);
  D3DXVECTOR3 origin, direction;
  CursorRay(nx, ny, g_RenderDevice, origin, direction);
  for (SceneNode* node : Objects()) {
    if (node->notSaved || !node->IsVisible() || !node->boxMeaningful) continue;
    const float depth = ViewDepth(*node, view);
    if (depth > 0 && IntersectRayBox(MovedBox(*node), origin, direction)) AddPickCandidate(node, depth);
  }
}

// After every candidate that is not deeper, so equal depths keep the list's
// order; with the table full the deepest goes, or the node is left out when
// it is no nearer than any held.
void SceneManager::AddPickCandidate(SceneNode* node, float depth) {
  int place = PickCount;
  while (place > 0 && PickCandidates[place - 1].depth > depth) --place;
  if (place >= PickCapacity) return;
  int last = PickCount < PickCapacity ? PickCount : PickCapacity - 1;
  for (int i = last; i > place; --i) PickCandidates[i] = PickCandidates[i - 1];
  PickCandidates[place] = {node, depth};
  if (PickCount < PickCapacity) ++PickCount;
}

// While a dialog is open the keys are the dialog's.
void SceneManager::OnEditorKeys() {
  if (EditorGui::Current().IsModal()) return;
  gizmo.SnapToCamera();
  if (paused) return;
  if (playing) {
    for (SceneNode* controller : Controllers()) controller->OnEditorKeys();
    if (EditorShortcuts::IsStruck(EscapeKey)) StopPlay();
    return;
  }
  if (SelectedGfx) {
    SelectedGfx->OnEditorKeys();
  } else if (SelectedNode) {
    SelectedNode->OnEditorKeys();
  }
  RunShortcuts();
}

// A mode key turns the gizmo on only over a selection: a gizmo that is not
// drawn must not take the clicks meant for the scene.
void SceneManager::RunShortcuts() {
  using namespace EditorShortcuts;
  const int modeKeys[] = {Q, W, E};
  for (int i = 0; i < 3; ++i) {
    if (!CtrlStruck(modeKeys[i])) continue;
    SetTransformMode(i + 1);
    gizmo.Enabled = SelectedNode != nullptr;
    gizmo.SetMode(i);
  }
  if (Enabled() && IsStruck(F1)) StartPlay();
  if (CtrlStruck(L)) SceneFileDialogs::Load(*this);
  if (CtrlStruck(J)) CaptureCubeMap();
}
