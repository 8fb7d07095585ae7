/*
 * Registers a light node for drawing, where Render first hands the light to the device and then
 * draws the editor marker; InitLight makes the registrations and Release undoes them.
 */
#include "nodes/objects/LightNode.h"

#include "gui/GuiRoot.h"
#include "scene/GizmoExchange.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeDesc.h"
#include "scene/RenderQueue.h"

void LightNode::InitLight(const char* markerName) {
  renderOrder = kRenderOrder;
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, kRenderOrder);
  marker.Load(markerName);
  transformDirty = 2;
  NamedGroups::Instance().Add(this, GetDescriptor()->GetKey());
}

void LightNode::Render(float dt, int level) {
  HandOverLight();
  marker.Draw(*this);
}

void LightNode::Update(float dt, int code) { marker.Step(*this, TakesRotation()); }

// Rotation is exchanged under the same TakesRotation test that Update passes to the marker, so
// gizmo and marker agree.
void LightNode::ApplyGizmo() { TakeFromGizmo(*this, GizmoPosition | (TakesRotation() ? GizmoRotation : 0)); }

void LightNode::SyncGizmo() { PutIntoGizmo(*this, GizmoPosition | (TakesRotation() ? GizmoRotation : 0)); }

void LightNode::OpenPanel(int show) { g_GuiRoot.SetVisibleById(GetDescriptor()->GetDialogId(), show != 0); }

void LightNode::Release() {
  RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr);
  NamedGroups::Instance().Remove(this, GetDescriptor()->GetKey());
}
