/*
 * Holds an owner node at an offset from a target node. Update looks the target up again when it is
 * lost, takes its frame and writes Offset times that frame into the owner's position and rotation.
 * Gizmo edits run the same equation backwards to obtain Offset. The ratio array remembers the
 * owner's scale relative to the target's from the last update, which is how a later change of the
 * target's scale is noticed and followed.
 */
#include "nodes/objects/Attach.h"

#include <strings.h>
#include <tinyxml.h>

#include <cmath>
#include <cstring>

#include "engine/assets/EmdMesh.h"
#include "engine/assets/ModelManager.h"
#include "engine/files/XmlValues.h"
#include "nodes/objects/Model.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "scene/TransformGizmo.h"

namespace {

const char* const kTargetGroups[] = {"Model", "CameraTrack", "StaticCamera"};

// a / b per axis; a zero on either side (or a quotient too large for a
// float) keeps the ratio at 1, so no offset, place or scale becomes
// infinite or NaN.
float Ratio(float a, float b) {
  if (a == 0.0f || b == 0.0f) return 1.0f;
  const float quotient = a / b;
  return std::isfinite(quotient) ? quotient : 1.0f;
}

// Returns a reference, so Update can also write the owner's scale through it.
float& ScaleAxis(SceneNode& node, int axis) { return axis == 0 ? node.sx : axis == 1 ? node.sy : node.sz; }

class AttachType : public GfxTypeDesc {
 public:
  AttachType() {
    for (const char* parent :
         {"Model", "PointLight", "ParticaleEmmiter", "ParticaleBoxEmmiter", "ParticaleModelEmmiter",
          "ParticaleModelBoxEmmiter", "SFX", "BillBoards", "StaticCamera", "Clock3D", "Flare"}) {
      AddParent(parent);
    }
  }
  const char* GetKey() override { return "Attach"; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\GFX_Attach_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_GFXAttach"; }
  NodeGfx* Create() override { return NewGfx<Attach>(); }
  // Attached to the source's owner; the target is found again by name on
  // the next update.
  NodeGfx* Clone(NodeGfx* source) override {
    const Attach* original = static_cast<Attach*>(source);
    Attach* extension = NewGfx<Attach>();
    // AttachTo resets the parameters to their defaults, so it has to come before the copy.
    extension->AttachTo(original->parent);
    extension->CopyParamsFrom(*original);
    return extension;
  }
  void CopyParams(NodeGfx* source, NodeGfx* destination) override {
    static_cast<Attach*>(destination)->CopyParamsFrom(*static_cast<Attach*>(source));
  }
};

AttachType attachType;

}  // namespace

void Attach::Save(TextFileWriter& writer) {
  WriteStringProperty(writer, 5, "AttachName", AttachName);
  WriteIntProperty(writer, 5, "LocatorIndex", &LocatorIndex);
  WriteMatrix4x3Property(writer, 5, "Offset", &Offset);
  WriteBoolProperty(writer, 5, "AttachSize", &AttachSize);
}

// The target itself is not stored, just its name; without properties the present values stay.
void Attach::Load(const TiXmlElement* properties) {
  if (!properties) return;
  ReadStringProperty(properties, "AttachName", AttachName);
  ReadIntProperty(properties, "LocatorIndex", &LocatorIndex);
  ReadMatrix4x3Property(properties, "Offset", &Offset);
  ReadBoolProperty(properties, "AttachSize", &AttachSize);
}

void Attach::AttachTo(SceneNode* node) {
  parent = node;
  if (parent) parent->freeToMove = false;
  D3DXMatrixIdentity(&Offset);
  target = nullptr;
  targetGroup = nullptr;
  AttachName[0] = '\0';
  LocatorIndex = -1;
  targetIsModel = false;
  AttachSize = true;
  for (float& axis : ratio) axis = 1.0f;
}

void Attach::Update(float dt, int code) {
  if (!parent) return;
  // The stored pointer is checked against its group before any use, since the target may have been
  // released since the last update.
  if (!TargetStillThere()) FindTarget();
  if (!target) return;
  // Must precede the product below, which uses the translation it rescales.
  if (AttachSize) FollowTargetScale();
  D3DXMATRIX frame;
  GetFrameMatrix(frame);
  D3DXMATRIX placed;
  D3DXMatrixMultiply(&placed, &Offset, &frame);
  parent->x = placed._41;
  parent->y = placed._42;
  parent->z = placed._43;
  // The position lives in x, y and z, so the rotation matrix is stored without a translation.
  placed._41 = placed._42 = placed._43 = 0.0f;
  parent->rotation = placed;
  if (AttachSize) {
    for (int axis = 0; axis < 3; ++axis) ScaleAxis(*parent, axis) = ratio[axis] * ScaleAxis(*target, axis);
  }
  parent->transformDirty = 1;
  parent->Update(0, SceneManager::UpdateCode);
  // Taken even with AttachSize off, so that switching it on later starts from the current
  // proportion and causes no jump.
  TakeRatios();
  if (gizmo) SyncGizmo();
}

void Attach::ApplyGizmo() {
  if (!gizmo || !target) return;
  D3DXMATRIX placed = gizmo->Rotation;
  placed._41 = gizmo->Position.x;
  placed._42 = gizmo->Position.y;
  placed._43 = gizmo->Position.z;
  D3DXMATRIX frame, inverse;
  GetFrameMatrix(frame);
  // A frame without an inverse, such as one flattened to zero, leaves the old offset. Otherwise,
  // with an unturned frame at x = 10, a gizmo at x = 13 gives an offset of 3.
  if (!D3DXMatrixInverse(&inverse, nullptr, &frame)) return;
  D3DXMatrixMultiply(&Offset, &placed, &inverse);
}

void Attach::SyncGizmo() {
  if (!gizmo) return;
  if (!target) return DisableGizmo();
  D3DXMATRIX frame, placed;
  GetFrameMatrix(frame);
  D3DXMatrixMultiply(&placed, &Offset, &frame);
  gizmo->Enabled = true;
  gizmo->Position = D3DXVECTOR3(placed._41, placed._42, placed._43);
  placed._41 = placed._42 = placed._43 = 0.0f;
  gizmo->Rotation = placed;
}

void Attach::Release() {
  if (parent) parent->freeToMove = true;
}

GfxTypeDesc* Attach::GetDescriptor() { return &attachType; }

GfxTypeDesc* Attach::Descriptor() { return &attachType; }

void Attach::GetFrameMatrix(D3DXMATRIX& out) {
  if (!target) return;
  out = target->rotation;
  out._41 += target->x;
  out._42 += target->y;
  out._43 += target->z;
  // Locator -1 means the node's own frame, already in the output; it also stands when the mesh
  // cannot be had.
  if (!targetIsModel || LocatorIndex == -1) return;
  Model* model = static_cast<Model*>(target);
  EmdMesh* mesh = g_ModelManager.GetMesh(model->handle);
  if (!mesh) return;
  // The mesh has to be prepared for this model before its locator is read, and its controller
  // pointer is cleared afterwards so that none stays set on the mesh.
  model->PrepareMesh(mesh);
  mesh->GetLocatorMatrix(LocatorIndex, &out);
  mesh->controller = nullptr;
}

void Attach::FindTarget() {
  target = nullptr;
  targetGroup = nullptr;
  targetIsModel = false;
  if (!parent || AttachName[0] == '\0') return;
  for (const char* name : kTargetGroups) {
    NamedGroup* group = NamedGroups::Instance().Find(name);
    if (!group) continue;
    for (SceneNode* member : group->members) {
      // The owner's name is compared without regard to case but the target's exactly, so an owner
      // "Box" can never attach to a node "box".
      if (strcasecmp(member->Name, parent->Name) == 0) continue;
      if (std::strcmp(member->Name, AttachName) != 0) continue;
      target = member;
      targetGroup = name;
      break;
    }
  }
  if (!target) return;
  NodeTypeDesc* descriptor = target->GetDescriptor();
  // GetFrameMatrix casts the target to Model on the strength of this flag.
  targetIsModel = descriptor && strcasecmp(descriptor->GetKey(), "Model") == 0;
  // Starts the ratios from the present scales, so the next FollowTargetScale multiplies by 1.
  TakeRatios();
}

void Attach::CopyParamsFrom(const Attach& source) {
  std::memcpy(AttachName, source.AttachName, sizeof AttachName);
  AttachSize = source.AttachSize;
  Offset = source.Offset;
  LocatorIndex = source.LocatorIndex;
}

// A released node has left its groups, so a target gone from the group it
// was found in is never touched again.
bool Attach::TargetStillThere() const {
  if (!target || !targetGroup) return false;
  NamedGroup* group = NamedGroups::Instance().Find(targetGroup);
  if (!group) return false;
  for (SceneNode* member : group->members) {
    if (member == target) return true;
  }
  return false;
}

// The factor is 1 while the scales keep their proportion. If both were 1 and the target grows to
// 2, it is 2 / 1 * 1 = 2, and an offset of 3 becomes 6; Update then scales the owner to 2 as well.
void Attach::FollowTargetScale() {
  for (int axis = 0; axis < 3; ++axis)
    Offset.m[3][axis] *= Ratio(ScaleAxis(*target, axis), ScaleAxis(*parent, axis)) * ratio[axis];
}

void Attach::TakeRatios() {
  for (int axis = 0; axis < 3; ++axis)
    ratio[axis] = Ratio(ScaleAxis(*parent, axis), ScaleAxis(*target, axis));
}
