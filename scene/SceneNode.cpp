/*
 * Supplies the behaviour a node type inherits unless it overrides it: flags, names, transform
 * edits, text commands and the final release. The setters only store their values, and whatever is
 * built from them is left to the types. Edits to the transform set transformDirty to 2 and Update
 * lowers it by one a call, so the mark lasts for two updates.
 */
#include "scene/SceneNode.h"

#include <strings.h>

#include <cstdio>

#include "scene/NodeGfx.h"
#include "scene/TransformGizmo.h"

namespace {

const float DegreesToRadians = 0.017453292f;

// Null becomes an empty text, and a longer text is cut to 255 characters plus the terminator.
void CopyText(char (&target)[256], const char* text) {
  snprintf(target, sizeof target, "%s", text ? text : "");
}

}  // namespace

SceneNode::SceneNode() {
  D3DXMatrixIdentity(&meshMatrix);
  D3DXMatrixIdentity(&rotation);
  D3DXMatrixIdentity(&world);
  // Until a type sets its own box, the node has a unit cube centred on the origin.
  box.maxX = 0.5f;
  box.minX = -0.5f;
  box.maxY = 0.5f;
  box.minY = -0.5f;
  box.maxZ = 0.5f;
  box.minZ = -0.5f;
}

void SceneNode::SetSelected(bool isSelected) { selected = isSelected; }

void SceneNode::RenderGfx() {
  for (NodeGfx* extension : extensions) extension->Render(0, 0);
}

void SceneNode::Update(float dt, int code) {
  if (transformDirty > 0) --transformDirty;
}

const char* SceneNode::GetName() { return Name; }

void SceneNode::SetName(const char* name) { CopyText(Name, name); }

const char* SceneNode::GetTreePath() { return TreePath; }

void SceneNode::SetTreePath(const char* treePath) { CopyText(TreePath, treePath); }

void SceneNode::SetVisible(bool isVisible) { visible = isVisible; }

bool SceneNode::IsVisible() { return visible; }

void SceneNode::SetActive(bool isActive) { active = isActive; }

bool SceneNode::IsActive() { return active; }

void SceneNode::SetUpdateEnabled(bool enabled) { updateEnabled = enabled; }

bool SceneNode::IsUpdateEnabled() { return updateEnabled; }

void SceneNode::SetGizmo(TransformGizmo* link) { gizmo = link; }

void SceneNode::SyncGizmo() {
  if (gizmo) gizmo->Enabled = false;
}

void SceneNode::SetPosition(float px, float py, float pz) {
  x = px;
  y = py;
  z = pz;
  transformDirty = 2;
}

void SceneNode::Move(float dx, float dy, float dz) {
  x += dx;
  // The vertical step is subtracted: a dy of 5 takes y from 20 to 15.
  y -= dy;
  z += dz;
  transformDirty = 2;
}

void SceneNode::Rotate(float ax, float ay, float az) {
  D3DXMATRIX turn;
  // Each turn is multiplied on the right, so it applies after the rotation so far and about the
  // fixed axes, in the order X, Y, Z.
  D3DXMatrixMultiply(&rotation, &rotation, D3DXMatrixRotationX(&turn, ax * DegreesToRadians));
  D3DXMatrixMultiply(&rotation, &rotation, D3DXMatrixRotationY(&turn, ay * DegreesToRadians));
  D3DXMatrixMultiply(&rotation, &rotation, D3DXMatrixRotationZ(&turn, az * DegreesToRadians));
  transformDirty = 2;
}

// Uniform: the first non-zero change goes to sx, which all three axes take.
void SceneNode::Scale(float a, float b, float c) {
  float change = a != 0 ? a : (b != 0 ? b : c);
  sx += change;
  // The floor stops shrinking from reaching zero or mirroring the node: 0.02 changed by -0.05 ends
  // at 0.01.
  if (sx < 0.01f) sx = 0.01f;
  sy = sx;
  sz = sx;
  transformDirty = 2;
}

bool SceneNode::CanDragCopy() { return true; }

// Command names ignore letter case, and an unknown command does nothing.
void SceneNode::HandleCommand(const char* command, int argCount, const CommandArg* args) {
  if (!command) return;
  if (strcasecmp(command, "Show") == 0) {
    SetVisible(true);
  } else if (strcasecmp(command, "Hide") == 0) {
    SetVisible(false);
  } else if (strcasecmp(command, "Activate") == 0) {
    SetActive(true);
  } else if (strcasecmp(command, "Deactivate") == 0) {
    SetActive(false);
  } else if (strcasecmp(command, "ResetGFX") == 0) {
    for (NodeGfx* extension : extensions) {
      extension->EndPlay();
      extension->BeginPlay();
    }
  }
}

NodeTypeDesc* SceneNode::GetDescriptor() { return nullptr; }

void DestroyNode(SceneNode* node) {
  if (!node) return;
  // Release is virtual and has to run while the node is still whole. The destroy function then
  // frees the memory, so the pointer is dead afterwards; a node that NewNode did not make has no
  // such function and is only released.
  node->Release();
  if (node->destroy.function) node->destroy.function(node);
}
