/*
 * Carries its parent node along the path of a Track found by name. BeginPlay keeps the parent's
 * transform and starts the motion, Update advances it through Follow, PlaceParent writes the
 * result into the parent, and EndPlay puts the old transform back. The motion state belongs to
 * this extension and is lent to the Track for each step, so several followers can use one Track at
 * different places. The panel's test goes through the same BeginPlay and RestoreParent as real
 * play, with running as the shared flag.
 */
#include "nodes/logic/GFXTrack.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>

#include "engine/files/XmlValues.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "gui/GuiRoot.h"
#include "nodes/logic/PanelFields.h"
#include "nodes/logic/PathOwnerEditing.h"
#include "nodes/logic/Track.h"
#include "scene/CommandDelivery.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NamedGroups.h"
#include "scene/NodePanel.h"
#include "scene/RenderQueue.h"
#include "scene/SceneManager.h"
#include "scene/SceneState.h"
#include "scene/TransformGizmo.h"

namespace {

const int RenderLevel = 1;
const float ActionSphereRadius = 0.45f;
const D3DCOLOR ActionSphereColour = 0xAAFFFF00;
const int SelectionChanged = 10;
const int ComboSelectionMade = 11;
const int SliderMoved = 8;
// Slider units to degrees of Rotate.
const float DegreesPerStep = 3.6f;
const int ToggleStyle = 2;

// Activates the node of that Name; nothing for an empty name or no match.
void Fire(const char* name) {
  SceneNode* node = FindNodeByName(name);
  if (node) node->SetActive(true);
}

class GFXTrackType : public GfxTypeDesc {
 public:
  GFXTrackType() {
    for (const char* parent :
         {"Model", "PointLight", "ParticaleEmmiter", "ParticaleBoxEmmiter", "ParticaleModelEmmiter",
          "ParticaleModelBoxEmmiter", "SFX", "BillBoards", "Clock3D", "Flare"}) {
      AddParent(parent);
    }
  }
  const char* GetKey() override { return "Track"; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\GFX_Track_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_GFXTrack"; }
  NodeGfx* Create() override { return NewGfx<GFXTrack>(); }
  NodeGfx* Clone(NodeGfx* source) override {
    GFXTrack* extension = NewGfx<GFXTrack>();
    *extension = *static_cast<GFXTrack*>(source);
    return extension;
  }
};

GFXTrackType gfxTrackType;

}  // namespace

void GFXTrack::Save(TextFileWriter& writer) {
  WriteStringProperty(writer, 5, "TrackName", TrackName);
  WriteStringProperty(writer, 5, "TrigerName", TrigerName);
  for (const TrackAction& action : actions) {
    writer.WriteIndented(5, "<Action>\n");
    WriteStringProperty(writer, 6, "triger", action.triger);
    WriteIntProperty(writer, 6, "index", &action.index);
    writer.WriteIndented(5, "</Action>\n");
  }
  WriteFloatProperty(writer, 5, "Rotate", &Rotate);
}

void GFXTrack::Load(const TiXmlElement* properties) {
  // Without properties the present values stay untouched.
  if (!properties) return;
  ReadStringProperty(properties, "TrackName", TrackName);
  ReadStringProperty(properties, "TrigerName", TrigerName);
  // Emptied first, so loading replaces the actions instead of adding to them.
  actions.clear();
  for (const TiXmlElement* element = properties->FirstChildElement("Action"); element;
       element = element->NextSiblingElement("Action")) {
    TrackAction action;
    ReadStringProperty(element, "triger", action.triger);
    ReadIntProperty(element, "index", &action.index);
    actions.push_back(action);
  }
  ReadFloatProperty(properties, "Rotate", &Rotate);
}

// The names and Rotate are blanked here, so a Load has to come after attaching for its values to
// last.
void GFXTrack::AttachTo(SceneNode* node) {
  RenderQueue::Instance().Add(this, nullptr, &RenderGfxEntry, RenderLevel);
  TrackName[0] = 0;
  TrigerName[0] = 0;
  running = false;
  Rotate = 0;
  selectedAction = -1;
  parent = node;
  D3DXMatrixIdentity(&savedRotation);
}

// If the Track can't be found the parent just stays where it is; running remains set, so EndPlay
// still gives back the saved transform.
void GFXTrack::Update(float dt, int code) {
  if (!running) return;
  Track* track = FindTrack();
  if (track) Follow(*track, dt);
}

void GFXTrack::Render(float dt, int level) {
  if (!selected) return;
  Track* track = FindTrack();
  if (!track) return;
  track->path.Draw();
  if (selectedAction < 0 || selectedAction >= static_cast<int>(actions.size())) return;
  const int index = actions[selectedAction].index;
  // An action with no key picked, or whose key the path no longer has, gets no sphere.
  if (index < 1 || index > track->path.SegmentCount()) return;
  // Keys lie three records apart, so key 2 is drawn at record 6.
  D3DXVECTOR3 key = track->path.RecordPosition(3 * index);
  g_RenderDevice.DrawSphere(key.x, key.y, key.z, ActionSphereRadius, ActionSphereColour);
}

void GFXTrack::SyncGizmo() { DisableGizmo(); }

void GFXTrack::OnPanelEvent() {
  if (IsPanelPressed("IDGFTR_Add")) {
    actions.push_back(TrackAction());
    selectedAction = static_cast<int>(actions.size()) - 1;
    RefreshActionList();
  } else if (IsPanelPressed("IDGFTR_Del")) {
    // Nothing may be selected, and erase needs a position inside the list.
    if (selectedAction >= 0 && selectedAction < static_cast<int>(actions.size()))
      actions.erase(actions.begin() + selectedAction);
    selectedAction = -1;
    RefreshActionList();
  } else if (g_GuiRoot.IsEvent("IDGFTR_CList", SelectionChanged)) {
    selectedAction = g_GuiRoot.GetSelectionById("IDGFTR_CList");
    RefreshActionList();
  } else if (IsPanelPressed("IDGFTR_Tst")) {
    ToggleTest();
  } else if (g_GuiRoot.IsEvent("IDGFTRName", SelectionChanged) ||
             g_GuiRoot.IsEvent("IDGFTRName", ComboSelectionMade)) {
    const int chosen = g_GuiRoot.GetSelectionById("IDGFTRName");
    // A selection below 0 means no row, which clears the name; snprintf cuts a longer name to 127
    // characters and ends it with a zero.
    snprintf(TrackName, sizeof TrackName, "%s",
             chosen < 0 ? "" : g_GuiRoot.GetItemById("IDGFTRName", chosen));
  } else if (g_GuiRoot.IsEvent("IDGFTRRot", SliderMoved)) {
    // A slider value of 25 gives 90 degrees, and ReadPanel divides by the same factor to set the
    // slider back.
    Rotate = g_GuiRoot.GetValueById("IDGFTRRot") * DegreesPerStep;
  }
  // Outside the chain above, so the field is read at every panel event, whichever control caused
  // it.
  ReadPanelText("IDGFTRTrg", TrigerName);
}

void GFXTrack::OpenPanel(int show) {
  ShowNodePanel("IDD_GFXTrack", show);
  if (!show) {
    if (running) ToggleTest();
    return;
  }
  g_GuiRoot.SetStyleById("IDGFTR_Tst", ToggleStyle);
  ListTracks();
  g_GuiRoot.SetTextById("IDGFTRTrg", TrigerName);
  RefreshActionList();
}

void GFXTrack::ReadPanel() {
  g_GuiRoot.SetCheckedById("IDGFTR_Tst", running);
  g_GuiRoot.SetValueById("IDGFTRRot", SliderPosition(Rotate / DegreesPerStep));
  if (selectedAction >= 0 && selectedAction < static_cast<int>(actions.size()))
    ReadPanelText("IDGFTR_Node", actions[selectedAction].triger);
}

// A hit on record 0 or nothing gives no key; otherwise the key the record
// belongs to by its index.
void GFXTrack::OnEditorMouse(const MouseStep& step) {
  if (!selected || selectedAction < 0 || selectedAction >= static_cast<int>(actions.size())) return;
  Track* track = FindTrack();
  if (!track || !PickOnPath(track->path, step, gizmo)) return;
  const int record = track->path.selectedRecord;
  // The division drops the remainder, so records 6, 7 and 8 give key 2. Records 1 and 2 give 0,
  // which lies outside the keys that Render and FireActions accept.
  actions[selectedAction].index = record == 0 ? -1 : record / 3;
}

// Following begins only with a Track that can be travelled and a parent to move; otherwise running
// stays false and nothing is saved.
void GFXTrack::BeginPlay() {
  Track* track = FindTrack();
  if (!track || !track->path.CanTravel() || !parent) return;
  running = true;
  track->Restart(0);
  // Restart leaves the starting state in the Track, and this copy is what Follow goes on from.
  motion = track->motion;
  // The transform must be kept before the first Follow, which overwrites it through PlaceParent.
  savedPosition = D3DXVECTOR3(parent->x, parent->y, parent->z);
  savedRotation = parent->rotation;
}

void GFXTrack::EndPlay() {
  // Without a started run the saved transform is not this play's, so it must not be written to the
  // parent.
  if (!running) return;
  running = false;
  RestoreParent();
}

void GFXTrack::Release() { RenderQueue::Instance().Remove(this, nullptr, &RenderGfxEntry); }

GfxTypeDesc* GFXTrack::GetDescriptor() { return &gfxTrackType; }

GfxTypeDesc* GFXTrack::Descriptor() { return &gfxTrackType; }

Track* GFXTrack::FindTrack() const {
  NamedGroup* group = NamedGroups::Instance().Find("Track");
  if (!group) return nullptr;
  for (SceneNode* member : group->members) {
    // The cast relies on the group "Track" holding nothing but Track nodes.
    if (std::strcmp(member->GetName(), TrackName) == 0) return static_cast<Track*>(member);
  }
  return nullptr;
}

void GFXTrack::Follow(Track& track, float dt) {
  if (!parent) return;
  // Another follower may have left its own state in the Track, so this one's is put in before the
  // step.
  track.motion = motion;
  // During play the motion waits while the parent is inactive; in a panel test, with the scene not
  // playing, it advances regardless.
  if (parent->IsActive() || !IsScenePlaying()) {
    track.Advance(dt);
    motion = track.motion;
    if (motion.ended) Fire(TrigerName);
    // A keyPassed of -1 means that this step passed no key.
    if (motion.keyPassed != -1) FireActions(motion.keyPassed, track.path.SegmentCount());
  }
  // Read again after the triggers have fired, so the parent is placed by the state the Track holds
  // now.
  motion = track.motion;
  PlaceParent();
}

// Only keys the path has count: an index read from a file may be anything.
void GFXTrack::FireActions(int key, int segmentCount) const {
  if (key < 1 || key > segmentCount) return;
  // The loop doesn't stop at the first match: several actions on one key all fire, in list order.
  for (const TrackAction& action : actions) {
    if (action.index == key) Fire(action.triger);
  }
}

void GFXTrack::PlaceParent() {
  D3DXQUATERNION turn;
  const D3DXVECTOR3 up(0, 1, 0);
  // A fixed quarter turn is added to the user's angle, so Rotate 0 turns by 90 degrees and Rotate
  // 270 by a full circle.
  D3DXQuaternionRotationAxis(&turn, &up, (Rotate + 90.0f) * DegreesToRadiansFactor);
  D3DXQUATERNION orientation;
  // D3DX applies the first operand first: the path's orientation, then the turn about the vertical
  // axis. Swapping them would give another result on a sloping path.
  D3DXQuaternionMultiply(&orientation, &motion.orientation, &turn);
  parent->x = motion.x;
  parent->y = motion.y;
  parent->z = motion.z;
  D3DXMatrixRotationQuaternion(&parent->rotation, &orientation);
  parent->transformDirty = 1;
  // The time passed is 0, so being moved adds nothing to the time the parent counts for itself.
  parent->Update(0, SceneManager::UpdateCode);
}

// Ends with the same dirty mark and zero-time update as PlaceParent, so both ways of moving the
// parent are taken up alike.
void GFXTrack::RestoreParent() {
  if (!parent) return;
  parent->x = savedPosition.x;
  parent->y = savedPosition.y;
  parent->z = savedPosition.z;
  parent->rotation = savedRotation;
  parent->transformDirty = 1;
  parent->Update(0, SceneManager::UpdateCode);
}

void GFXTrack::ListTracks() {
  g_GuiRoot.ClearItemsById("IDGFTRName");
  NamedGroup* group = NamedGroups::Instance().Find("Track");
  if (!group) return;
  for (size_t i = 0; i < group->members.size(); ++i) {
    const char* name = group->members[i]->GetName();
    g_GuiRoot.AddItemById("IDGFTRName", name);
    // The list was emptied and is filled in group order, so a member's index is also its row.
    if (std::strcmp(name, TrackName) == 0) g_GuiRoot.SetSelectionById("IDGFTRName", static_cast<int>(i));
  }
}

void GFXTrack::ToggleTest() {
  if (running) {
    running = false;
    RestoreParent();
    return;
  }
  // Listed again so that Tracks added or renamed since the panel opened appear.
  ListTracks();
  // This may refuse to start; running then stays false and ReadPanel shows the test box unchecked.
  BeginPlay();
}

void GFXTrack::RefreshActionList() {
  g_GuiRoot.ClearItemsById("IDGFTR_CList");
  for (const TrackAction& action : actions)
    g_GuiRoot.AddItemById("IDGFTR_CList", action.triger[0] ? action.triger : "Not set");
  // An index outside the list shows as no selected row and an empty trigger field.
  const bool chosen = selectedAction >= 0 && selectedAction < static_cast<int>(actions.size());
  g_GuiRoot.SetSelectionById("IDGFTR_CList", chosen ? selectedAction : -1);
  g_GuiRoot.SetTextById("IDGFTR_Node", chosen ? actions[selectedAction].triger : "");
}
