/*
 * Gives the scene a placeable viewpoint that shows as a marker mesh in the editor and can take
 * over the view. Update drives the work: the sway offsets advance first, then ComputeYawPitch adds
 * them to the angles of the node's rotation, and while the camera is looked through the result
 * goes into the shared fields of ViewCamera. The editor keys switch looking through on and off, or
 * move the node to where the editor camera stands. Init and Release pair up the registrations with
 * the render queue and the named group.
 */
#include "nodes/logic/StaticCamera.h"

#include <cmath>

#include "engine/render/RenderDevice.h"
#include "nodes/logic/DirectionAngles.h"
#include "nodes/logic/EditorInput.h"
#include "nodes/logic/PanelFields.h"
#include "platform/system/System.h"
#include "scene/GizmoExchange.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"
#include "scene/SceneState.h"
#include "scene/ViewCamera.h"

namespace {

const int RenderLevel = 20;
const int KeyF12 = 88;
const int KeyU = 22;
const float DefaultFieldOfView = 60.0f;
const float NearPlane = 0.05f;
const float FarPlane = 10000.0f;
const float ShortestLeg = 0.01f;

// r = rand() / 32767, a fresh draw for every use.
float RandomUnit() { return static_cast<float>(CrtRand()) / 32767.0f; }

class StaticCameraParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamFloat, "time", "Properties");
    AddParam(ParamFloat, "FOV", "Properties");
    AddParam(ParamBool, "Animate", "Properties");
    AddParam(ParamFloat, "AnimSpeed", "Properties");
    AddParam(ParamFloat, "AnimRange", "Properties");
    AddParam(ParamString, "Str_Triger", "Properties");
    AddParam(ParamString, "End_Triger", "Properties");
  }
  // BindNext is given a running counter and no name, so the members follow the order of Declare; a
  // new parameter has to go at the same place in both methods.
  void Bind(int& counter) override {
    StaticCamera* camera = static_cast<StaticCamera*>(GetOwner());
    BindNext(counter, &camera->time);
    BindNext(counter, &camera->FOV);
    BindNext(counter, &camera->Animate);
    BindNext(counter, &camera->AnimSpeed);
    BindNext(counter, &camera->AnimRange);
    BindNext(counter, camera->Str_Triger);
    BindNext(counter, camera->End_Triger);
  }
};

class StaticCameraType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "StaticCamera"; }
  const char* GetKind() override { return "GeomObj"; }
  bool DrawsInPlay() override { return false; }
  bool HasScale() override { return false; }
  bool HasRotation() override { return true; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\StaticCamera_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_StaticCamera"; }
  const char* GetCategory() override { return "Cameras"; }
  const char* GetButtonCaption() override { return "StaticCamera"; }
  SceneNode* Create() override {
    StaticCamera* camera = NewNode<StaticCamera>();
    camera->Init();
    return camera;
  }
  SceneNode* Clone(SceneNode* source) override {
    // Create registers the new node under its own address first; the assignment then takes over
    // the source's members, run-time ones such as swayPhase included.
    StaticCamera* camera = static_cast<StaticCamera*>(Create());
    *camera = *static_cast<StaticCamera*>(source);
    return camera;
  }
  ParamTable* GetParamTable() override { return &table; }
  StaticCameraParamTable table;
};

StaticCameraType staticCameraType;

}  // namespace

void StaticCamera::Init() {
  RenderQueue::Instance().Add(this, RenderNodeEntry, nullptr, RenderLevel);
  marker.Load("camera.EMD");
  transformDirty = 2;
  timeLeft = 0;
  NamedGroups::Instance().Add(this, "StaticCamera");
}

void StaticCamera::Render(float dt, int level) {
  // While looking through the camera the marker would sit right at the eye, so it is left out then
  // as well as during play.
  if (IsScenePlaying() || lookThrough || !(AreHelpersShown() || selected)) return;
  marker.Draw(*this);
}

void StaticCamera::Update(float dt, int code) {
  SceneNode::Update(dt, code);
  marker.Place(*this, false);
  // Runs before ComputeYawPitch so that this frame's view already uses the new phase.
  if (Animate) Sway(dt);
  if (lookThrough) {
    ViewCamera::xc = x;
    ViewCamera::yc = y;
    ViewCamera::zc = z;
    ComputeYawPitch();
    ViewCamera::alpha = yaw;
    ViewCamera::betta = pitch;
  }
  if (IsScenePlaying()) timeLeft = std::fmax(timeLeft - dt, 0.0f);
}

void StaticCamera::ApplyGizmo() { TakeFromGizmo(*this, GizmoPosition | GizmoRotation); }

void StaticCamera::SyncGizmo() { PutIntoGizmo(*this, GizmoPosition | GizmoRotation); }

void StaticCamera::OpenPanel(int show) {
  ShowNodePanel("IDD_StaticCamera", show);
  lookThrough = false;
}

void StaticCamera::OnEditorKeys() {
  if (!selected) return;
  if (IsEditorKeyStruck(KeyF12)) {
    lookThrough = !lookThrough;
    g_RenderDevice.SetPerspective(lookThrough ? FOV : DefaultFieldOfView, NearPlane, FarPlane);
  }
  // While looking through, Update writes this node's place into ViewCamera, so there is no
  // separate editor view to take over.
  if (!lookThrough && IsEditorKeyStruck(KeyU)) TakeEditorCamera();
}

void StaticCamera::Release() {
  RenderQueue::Instance().Remove(this, RenderNodeEntry, nullptr);
  NamedGroups::Instance().Remove(this, "StaticCamera");
}

NodeTypeDesc* StaticCamera::GetDescriptor() { return &staticCameraType; }

NodeTypeDesc* StaticCamera::Descriptor() { return &staticCameraType; }

void StaticCamera::ComputeYawPitch() {
  AnglesFromRotation(rotation, D3DXVECTOR3(0, 0, 1), yaw, pitch);
  // The phase falls from 1 to 0, so travelled rises from 0 to 1 and the offsets move in a straight
  // line. With swayFromYaw 1, swayToYaw 3 and swayPhase 0.25, travelled is 0.75 and yaw gains 1 +
  // 0.75 * 2 = 2.5.
  const float travelled = 1.0f - swayPhase;
  yaw += swayFromYaw + travelled * (swayToYaw - swayFromYaw);
  pitch += swayFromPitch + travelled * (swayToPitch - swayFromPitch);
}

void StaticCamera::Sway(float dt) {
  // AnimSpeed is the duration of a leg, not a rate: dt 0.02 with AnimSpeed 2 lowers the phase by
  // 0.01. Zero would divide by zero and a negative value would run the phase upwards, so the
  // parameter itself is overwritten with 0.01.
  if (AnimSpeed <= 0) AnimSpeed = ShortestLeg;
  swayPhase -= dt / AnimSpeed;
  if (swayPhase >= 0) return;
  swayPhase = 1.0f;
  // The new leg starts where the last one ended, so the view does not jump. Each target lies
  // within AnimRange to either side: a draw of 0.75 with AnimRange 3 gives (1.5 - 1) * 3 = 1.5.
  // The initial phase of -1 makes the first call begin a leg at once.
  swayFromYaw = swayToYaw;
  swayFromPitch = swayToPitch;
  swayToYaw = (2.0f * RandomUnit() - 1.0f) * AnimRange;
  swayToPitch = (2.0f * RandomUnit() - 1.0f) * AnimRange;
}

void StaticCamera::TakeEditorCamera() {
  SetPosition(ViewCamera::xc, ViewCamera::yc, ViewCamera::zc);
  RotationFromAngles(ViewCamera::alpha, ViewCamera::betta, rotation);
  // The gizmo has to follow the node, or the next ApplyGizmo would put the old position and
  // rotation back.
  SyncGizmo();
}
