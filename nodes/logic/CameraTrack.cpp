/*
 * Flies a camera along a spline path and lets the editor edit and preview that flight. The path
 * holds the keys, while motion holds the current point of the flight: Restart and Advance write
 * it, and PublishCamera copies it to the node and the view camera. Update runs these steps itself
 * for the editor preview. The lookThrough flag decides whether the preview drives the view camera
 * or only the path drawing of a selected node.
 */
#include "nodes/logic/CameraTrack.h"

#include <tinyxml.h>

#include <algorithm>

#include "engine/files/XmlValues.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "gui/GuiRoot.h"
#include "nodes/logic/DirectionAngles.h"
#include "nodes/logic/EditorInput.h"
#include "nodes/logic/PanelFields.h"
#include "nodes/logic/PathOwnerEditing.h"
#include "nodes/logic/PathPanel.h"
#include "scene/NamedGroups.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/RenderQueue.h"
#include "scene/TransformGizmo.h"
#include "scene/ViewCamera.h"

namespace {

const int RenderLevel = 1;
const int KeyF12 = 88;
const float DefaultFieldOfView = 60.0f;
const float NearPlane = 0.05f;
const float FarPlane = 10000.0f;
const float NarrowestFieldOfView = 5.0f;
const float WidestFieldOfView = 120.0f;
const PathPanel panel("IDCT_", true);

class CameraTrackType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "CameraTrack"; }
  const char* GetKind() override { return "GeomObj"; }
  bool DrawsInPlay() override { return false; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\CameraTrack_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_CameraTrack"; }
  const char* GetCategory() override { return "Cameras"; }
  const char* GetButtonCaption() override { return "TrackCam"; }
  SceneNode* Create() override {
    CameraTrack* track = NewNode<CameraTrack>();
    track->Init();
    return track;
  }
  SceneNode* Clone(SceneNode* source) override {
    CameraTrack* track = static_cast<CameraTrack*>(Create());
    *track = *static_cast<CameraTrack*>(source);
    // The assignment above copies the path member by member; this call then gives the copy a line
    // buffer of its own, apart from the source's.
    track->path.TakeOwnLineBuffer();
    return track;
  }
};

CameraTrackType cameraTrackType;

}  // namespace

void CameraTrack::Init() {
  RenderQueue::Instance().Add(this, RenderNodeEntry, nullptr, RenderLevel);
  marker.Load("camera.EMD");
  x = y = z = 0;
  NamedGroups::Instance().Add(this, "CameraTrack");
  // The first key takes the view camera's place and angles, so a new track starts from the current
  // view.
  path.PlaceFirstKey(ViewCamera::xc, ViewCamera::yc, ViewCamera::zc, ViewCamera::alpha, ViewCamera::betta);
  FOV = DefaultFieldOfView;
  cStartTriger[0] = 0;
  cEndTriger[0] = 0;
}

void CameraTrack::SaveProperties(TextFileWriter& writer) {
  WriteFloatProperty(writer, 5, "FOV", &FOV);
  WriteStringProperty(writer, 5, "cStartTriger", cStartTriger);
  WriteStringProperty(writer, 5, "cEndTriger", cEndTriger);
  path.WriteXml(writer);
}

void CameraTrack::LoadProperties(const TiXmlElement* properties) {
  ReadFloatProperty(properties, "FOV", &FOV);
  ReadStringProperty(properties, "cStartTriger", cStartTriger);
  ReadStringProperty(properties, "cEndTriger", cEndTriger);
  path.ReadXml(properties);
}

void CameraTrack::Render(float dt, int level) {
  if (!selected || lookThrough) return;
  DrawOwnedPath(path, motion, marker.handle, gizmo);
}

void CameraTrack::Update(float dt, int code) {
  SceneNode::Update(dt, code);
  // Motion advances while looked through, or while the node is selected and its path can be
  // travelled; otherwise it stays where it was.
  if (!lookThrough && !(selected && path.CanTravel())) return;
  Advance(dt);
  // A finished flight starts over at segment 0, so the preview loops. This comes before
  // publishing, so the camera gets the restarted state and not the ended one.
  if (motion.ended) Restart(0);
  if (lookThrough) PublishCamera();
}

void CameraTrack::ApplyGizmo() {
  if (gizmo) path.ApplyGizmo(*gizmo);
}

void CameraTrack::SyncGizmo() {
  if (!gizmo) return;
  gizmo->Enabled = selected && !lookThrough;
  path.SyncGizmo(gizmo);
}

void CameraTrack::OnPanelEvent() {
  // A path button can change the keys, so the panel and gizmo are filled again. The look-through
  // button is tested only when no path button was handled.
  if (panel.RunButtons(path)) {
    RefreshPanel();
    SyncGizmo();
  } else if (IsPanelPressed("IDCT_Tst")) {
    ToggleLookThrough();
  }
  ReadPanelText("IDCT_ESTRG", cStartTriger);
  ReadPanelText("IDCT_EETRG", cEndTriger);
}

void CameraTrack::OpenPanel(int show) {
  ShowNodePanel("IDD_CameraTrack", show);
  RefreshPanel();
  panel.PrepareCheckBoxes();
  // Runs when the panel is hidden as well as when it is shown, so either one sends the preview
  // back to the start.
  Restart(0);
  ShowPanelNumber("IDCT_EFOV", FOV);
  g_GuiRoot.SetTextById("IDCT_ESTRG", cStartTriger);
  g_GuiRoot.SetTextById("IDCT_EETRG", cEndTriger);
}

void CameraTrack::ReadPanel() {
  panel.Read(path);
  ReadEditedNumber("IDCT_EFOV", FOV);
  // An entry of 3 becomes 5 and one of 150 becomes 120.
  FOV = std::clamp(FOV, NarrowestFieldOfView, WidestFieldOfView);
}

void CameraTrack::OnEditorMouse(const MouseStep& step) {
  if (!selected || !PickOnPath(path, step, gizmo)) return;
  RefreshPanel();
  SyncGizmo();
}

void CameraTrack::OnEditorKeys() {
  if (!selected) return;
  if (RunPathKeys(*this, path, true)) RefreshPanel();
  if (IsEditorKeyStruck(KeyF12)) ToggleLookThrough();
}

void CameraTrack::Release() {
  // Names the same callback and null argument as the Add in Init, so that the queue entry can be
  // matched.
  RenderQueue::Instance().Remove(this, RenderNodeEntry, nullptr);
  NamedGroups::Instance().Remove(this, "CameraTrack");
}

NodeTypeDesc* CameraTrack::GetDescriptor() { return &cameraTrackType; }

NodeTypeDesc* CameraTrack::Descriptor() { return &cameraTrackType; }

void CameraTrack::Restart(int segment) { path.RestartState(motion, segment); }

void CameraTrack::Advance(float dt) { path.AdvanceState(motion, dt); }

// Uses motion as Restart or Advance last left it, so one of them has to run first.
void CameraTrack::PublishCamera() {
  x = ViewCamera::xc = motion.x;
  y = ViewCamera::yc = motion.y;
  z = ViewCamera::zc = motion.z;
  // The path's local +Z is the viewing direction. Alpha goes in as well as out: on a vertical view
  // it keeps its previous value.
  AnglesFromOrientation(motion.orientation, D3DXVECTOR3(0, 0, 1), ViewCamera::alpha, ViewCamera::betta);
}

void CameraTrack::ToggleLookThrough() {
  if (!path.CanTravel()) return;
  lookThrough = !lookThrough;
  if (lookThrough) Restart(0);
  // Follows the change of lookThrough, because SyncGizmo reads the flag to enable or disable the
  // gizmo.
  SyncGizmo();
  g_RenderDevice.SetPerspective(lookThrough ? FOV : DefaultFieldOfView, NearPlane, FarPlane);
}

void CameraTrack::RefreshPanel() { panel.Refresh(path); }
