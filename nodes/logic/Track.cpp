/*
 * Edits a spline path in the editor and previews the flight along it. The path holds the keys and
 * the motion state holds the traveller, while the panel, mouse, keys and gizmo all work on that
 * same path. After a change, the button and mouse handlers refresh the panel first and then the
 * gizmo.
 */
#include "nodes/logic/Track.h"

#include "nodes/logic/PanelFields.h"
#include "nodes/logic/PathOwnerEditing.h"
#include "nodes/logic/PathPanel.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeDesc.h"
#include "scene/RenderQueue.h"
#include "scene/TransformGizmo.h"
#include "scene/ViewCamera.h"

namespace {

const int RenderLevel = 1;
const PathPanel panel("IDTRK_", false);

class TrackType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "Track"; }
  const char* GetKind() override { return "GeomObj"; }
  bool DrawsInPlay() override { return false; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Track_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Track"; }
  const char* GetCategory() override { return "Track"; }
  const char* GetButtonCaption() override { return "Track"; }
  SceneNode* Create() override {
    Track* track = NewNode<Track>();
    track->Init();
    return track;
  }
  SceneNode* Clone(SceneNode* source) override {
    Track* track = static_cast<Track*>(Create());
    *track = *static_cast<Track*>(source);
    // After the assignment the path would share the source's line buffer, so the clone takes one
    // of its own.
    track->path.TakeOwnLineBuffer();
    return track;
  }
};

TrackType trackType;

}  // namespace

void Track::Init() {
  RenderQueue::Instance().Add(this, RenderNodeEntry, nullptr, RenderLevel);
  marker.Load("camera.EMD");
  // The node itself sits at the origin, because the positions belong to the path's keys and
  // HasPosition returns false.
  x = y = z = 0;
  NamedGroups::Instance().Add(this, "Track");
  // The first key takes the editor camera's place and angles, so a new track begins at the current
  // view.
  path.PlaceFirstKey(ViewCamera::xc, ViewCamera::yc, ViewCamera::zc, ViewCamera::alpha, ViewCamera::betta);
}

void Track::SaveProperties(TextFileWriter& writer) { path.WriteXml(writer); }

void Track::LoadProperties(const TiXmlElement* properties) { path.ReadXml(properties); }

void Track::Render(float dt, int level) {
  if (selected) DrawOwnedPath(path, motion, marker.handle, gizmo);
}

// The moving marker previews the flight while the node is selected.
void Track::Update(float dt, int code) {
  SceneNode::Update(dt, code);
  if (!selected || !path.CanTravel()) return;
  Advance(dt);
  // Starting over at segment 0 lets the preview repeat for as long as the node stays selected.
  if (motion.ended) Restart(0);
}

void Track::ApplyGizmo() {
  if (gizmo) path.ApplyGizmo(*gizmo);
}

void Track::SyncGizmo() {
  // The gizmo pointer can be null, which is why ApplyGizmo makes the same check.
  if (!gizmo) return;
  gizmo->Enabled = true;
  path.SyncGizmo(gizmo);
}

void Track::OnPanelEvent() {
  if (!panel.RunButtons(path)) return;
  RefreshPanel();
  SyncGizmo();
}

void Track::OpenPanel(int show) {
  ShowNodePanel("IDD_Track", show);
  RefreshPanel();
  panel.PrepareCheckBoxes();
  Restart(0);
}

void Track::ReadPanel() { panel.Read(path); }

void Track::OnEditorMouse(const MouseStep& step) {
  // The selection is tested first, so a click in the view cannot pick on the paths of tracks that
  // are not selected.
  if (!selected || !PickOnPath(path, step, gizmo)) return;
  RefreshPanel();
  SyncGizmo();
}

void Track::OnEditorKeys() {
  if (selected && RunPathKeys(*this, path, false)) RefreshPanel();
}

// Undoes both registrations of Init, which were made with this node's address and must not outlive
// it.
void Track::Release() {
  RenderQueue::Instance().Remove(this, RenderNodeEntry, nullptr);
  NamedGroups::Instance().Remove(this, "Track");
}

NodeTypeDesc* Track::GetDescriptor() { return &trackType; }

NodeTypeDesc* Track::Descriptor() { return &trackType; }

void Track::Restart(int segment) { path.RestartState(motion, segment); }

void Track::Advance(float dt) { path.AdvanceState(motion, dt); }

void Track::RefreshPanel() { panel.Refresh(path); }
