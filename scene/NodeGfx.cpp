/*
 * Holds the shared defaults of extensions and their two-step destruction.
 */
#include "scene/NodeGfx.h"

#include "scene/TransformGizmo.h"

void NodeGfx::SetSelected(bool isSelected) { selected = isSelected; }

void NodeGfx::SetGizmo(TransformGizmo* link) { gizmo = link; }

void NodeGfx::DisableGizmo() {
  if (gizmo) gizmo->Enabled = false;
}

GfxTypeDesc* NodeGfx::GetDescriptor() { return nullptr; }

void DestroyGfx(NodeGfx* extension) {
  if (!extension) return;
  // Release needs the whole object, so it comes before the function that frees it.
  extension->Release();
  if (extension->destroy.function) extension->destroy.function(extension);
}
