/*
 * Turns a list of timed camera keys into a pose for any time in frames, and lets the editor change
 * that list. The spline path is derived from the keys, so each change to them has to rebuild it
 * before SetTime runs: positions come from the path, the rest from the keys. The timeline slider
 * carries one mark per key, and dragged marks write their times back. The render queue calls
 * EditorPreview, which advances the time during a preview and, while the node is looked through,
 * copies its pose into the shared ViewCamera.
 */
#include "nodes/logic/AnimScene.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "engine/assets/PostEffectRegistry.h"
#include "engine/files/LogFile.h"
#include "engine/files/XmlValues.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "gui/GuiRoot.h"
#include "gui/Slider.h"
#include "nodes/logic/DirectionAngles.h"
#include "nodes/logic/EditorInput.h"
#include "nodes/logic/PanelFields.h"
#include "platform/system/FloatToInteger.h"
#include "scene/GizmoExchange.h"
#include "scene/MarkerPlacement.h"
#include "scene/NamedGroups.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"
#include "scene/SceneState.h"
#include "scene/TransformGizmo.h"
#include "scene/ViewCamera.h"

namespace {

const int RenderLevel = 20;
const int PreviewLevel = -13;
const int KeyF12 = 88;
const int KeySpace = 57;
const int KeyW = 17;
const int KeyS = 31;
const int KeyA = 30;
const int KeyD = 32;
const int KeyLeftShift = 42;
const int KeyY = 21;
const int KeyP = 25;
const int ThumbMoved = 8;
const int MarkMoved = 9;
const float PanelFieldOfView = 75.0f;
const char* const Timeline = "IDAS_TimeLine";
const char* const TimelineWindow = "IDD_ANIMSCENETRACK";
const float NearPlane = 0.05f;
const float FarPlane = 10000.0f;
// Keeps the flown view short of straight up or down, so the cosine of the pitch stays above zero
// and forward motion keeps a horizontal part.
const float PitchLimit = 88.0f;
// The free flight's heading in radians per degree, as the flight was tuned.
const float FlightRadiansPerDegree = 0.017444444f;
const float FastFlight = 5.0f;

// The timeline slider itself, to keep a dragged mark with its key.
Slider* TimelineSlider() {
  // The widget is found by name as a BaseWidget, so its type name is checked before the downcast;
  // a missing widget or one of another type gives null.
  BaseWidget* widget = g_GuiRoot.FindWidget(Timeline);
  return widget && std::strcmp(widget->GetTypeName(), "Slider") == 0 ? static_cast<Slider*>(widget) : nullptr;
}

// The queue takes a plain function, so this one casts the node back and forwards to the virtual
// EditorPreview; the level is not needed there.
void PreviewEntry(SceneNode* node, float dt, int level) { static_cast<AnimScene*>(node)->EditorPreview(dt); }

float Blend(float a, float b, float u) { return a + u * (b - a); }

D3DXQUATERNION KeyOrientation(const AnimSceneKey& key) {
  return D3DXQUATERNION(key.rot_x, key.rot_y, key.rot_z, key.rot_w);
}

// The property names have to stay the same as those SaveProperties writes, or a saved shot would
// not find its values again.
AnimSceneKey ReadKey(const TiXmlElement* element) {
  AnimSceneKey key;
  ReadFloatProperty(element, "time", &key.time);
  ReadFloatProperty(element, "FOV", &key.fov);
  ReadFloatProperty(element, "FrontFocal", &key.FrontFocal);
  ReadFloatProperty(element, "FarFocal", &key.FarFocal);
  ReadFloatProperty(element, "pos_x", &key.pos_x);
  ReadFloatProperty(element, "pos_y", &key.pos_y);
  ReadFloatProperty(element, "pos_z", &key.pos_z);
  ReadFloatProperty(element, "rot_x", &key.rot_x);
  ReadFloatProperty(element, "rot_y", &key.rot_y);
  ReadFloatProperty(element, "rot_z", &key.rot_z);
  ReadFloatProperty(element, "rot_w", &key.rot_w);
  return key;
}

class AnimSceneParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamInt, "Num_Frames", "Properties");
    AddParam(ParamFloat, "FOV", "Key");
    AddParam(ParamFloat, "FrontFocal", "Key");
    AddParam(ParamFloat, "FarFocal", "Key");
  }
  // BindNext walks the parameters by the counter, so the fields follow the order of Declare
  // exactly; swapping two lines here would tie a value to another's name.
  void Bind(int& counter) override {
    AnimScene* scene = static_cast<AnimScene*>(GetOwner());
    BindNext(counter, &scene->Num_Frames);
    BindNext(counter, &scene->FOV);
    BindNext(counter, &scene->FrontFocal);
    BindNext(counter, &scene->FarFocal);
  }
};

class AnimSceneType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "AnimScene"; }
  const char* GetKind() override { return "GeomObj"; }
  bool DrawsInPlay() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\AnimScene_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_AnimScene"; }
  const char* GetCategory() override { return "Cameras"; }
  const char* GetButtonCaption() override { return "AnimScene"; }
  SceneNode* Create() override {
    AnimScene* scene = NewNode<AnimScene>();
    scene->Init();
    return scene;
  }
  SceneNode* Clone(SceneNode* source) override {
    AnimScene* scene = static_cast<AnimScene*>(Create());
    *scene = *static_cast<AnimScene*>(source);
    // The assignment copies the path member along with the rest, so the clone is given a line
    // buffer of its own instead of sharing the source's. Create has already run Init, which puts
    // the clone itself into the render queue and the named group.
    scene->path.TakeOwnLineBuffer();
    return scene;
  }
  ParamTable* GetParamTable() override { return &table; }
  AnimSceneParamTable table;
};

// One descriptor, and with it one parameter table, serves all AnimScene nodes; SetTime therefore
// refreshes the table's widgets for a selected node only.
AnimSceneType animSceneType;

}  // namespace

// Registers the node twice, once to draw its marker and once to run the preview, each at its own
// level. Release has to take back both entries and the group membership.
void AnimScene::Init() {
  RenderQueue::Instance().Add(this, RenderNodeEntry, nullptr, RenderLevel);
  RenderQueue::Instance().Add(this, PreviewEntry, nullptr, PreviewLevel);
  marker.Load("camera.EMD");
  transformDirty = 2;
  NamedGroups::Instance().Add(this, "AnimScene");
}

void AnimScene::ApplyProperties() { g_GuiRoot.SetRangeById(Timeline, Num_Frames); }

void AnimScene::SaveProperties(TextFileWriter& writer) {
  for (const AnimSceneKey& key : keys) {
    writer.WriteIndented(5, "<Key>\n");
    WriteFloatProperty(writer, 6, "time", &key.time);
    WriteFloatProperty(writer, 6, "FOV", &key.fov);
    WriteFloatProperty(writer, 6, "FrontFocal", &key.FrontFocal);
    WriteFloatProperty(writer, 6, "FarFocal", &key.FarFocal);
    WriteFloatProperty(writer, 6, "pos_x", &key.pos_x);
    WriteFloatProperty(writer, 6, "pos_y", &key.pos_y);
    WriteFloatProperty(writer, 6, "pos_z", &key.pos_z);
    WriteFloatProperty(writer, 6, "rot_x", &key.rot_x);
    WriteFloatProperty(writer, 6, "rot_y", &key.rot_y);
    WriteFloatProperty(writer, 6, "rot_z", &key.rot_z);
    WriteFloatProperty(writer, 6, "rot_w", &key.rot_w);
    writer.WriteIndented(5, "</Key>\n");
  }
}

// Replaces the whole list, so absent properties or no Key elements leave an empty shot. Keys keep
// the order of the file and are not sorted here, while SetTime and the path count on rising times.
void AnimScene::LoadProperties(const TiXmlElement* properties) {
  keys.clear();
  int refused = 0;
  for (const TiXmlElement* element = properties ? properties->FirstChildElement("Key") : nullptr; element;
       element = element->NextSiblingElement("Key")) {
    // The path has room for MaxKeys keys; those beyond are counted for the log and dropped, so the
    // first ones in the file win.
    if (static_cast<int>(keys.size()) < MaxKeys) {
      keys.push_back(ReadKey(element));
    } else {
      ++refused;
    }
  }
  if (refused > 0) g_Log.Write("AnimScene %s: %i keys beyond %i ignored", Name, refused, MaxKeys);
  BuildPathFromKeys();
}

void AnimScene::Render(float dt, int level) {
  // Hidden during play and while looking through the node, when the view stands at the marker's
  // own place; otherwise shown if helpers are on or the node is selected.
  if (IsScenePlaying() || lookThrough || !(AreHelpersShown() || selected)) return;
  // A single key has no segment to draw.
  if (keys.size() > 1) path.Draw();
  D3DXVECTOR3 position(x, y, z);
  DrawMarkerToHeight(marker.handle, position, rotation, 0.75f * ViewDepthScale(x, y, z, g_RenderDevice));
}

void AnimScene::ApplyGizmo() { TakeFromGizmo(*this, GizmoPosition | GizmoRotation); }

void AnimScene::SyncGizmo() { PutIntoGizmo(*this, GizmoPosition | GizmoRotation); }

// The branches form one chain, so a call handles at most one of the events. Play is the one
// accepted during a preview, since it also stops it; the others would edit keys or move the time
// while the preview is driving both slider and node.
void AnimScene::OnPanelEvent() {
  if (!selected) return;
  if (!preview && IsPanelPressed("IDAS_KeyAdd")) {
    AddKeyAtSlider();
    MoveToSliderTime();
  } else if (!preview && IsPanelPressed("IDAS_KeyDel")) {
    DeleteKeyAtSlider();
    MoveToSliderTime();
  } else if (IsPanelPressed("IDAS_Play")) {
    SetPreview(!preview);
  } else if (!preview && g_GuiRoot.IsEvent(Timeline, ThumbMoved)) {
    MoveToSliderTime();
  } else if (!preview && g_GuiRoot.IsEvent(Timeline, MarkMoved)) {
    TakeMarkTimes();
  }
  char shown[32];
  // Two ints of at most 11 characters each, the slash and the terminator need 24 bytes, so the
  // text fits the buffer.
  snprintf(shown, sizeof shown, "%i/%i", g_GuiRoot.GetValueById(Timeline), Num_Frames);
  g_GuiRoot.SetTextById("IDAS_Time", shown);
}

void AnimScene::OpenPanel(int show) {
  ShowNodePanel("IDD_AnimScene", show);
  ShowNodePanel(TimelineWindow, show);
  g_GuiRoot.SetRangeById(Timeline, Num_Frames);
  ShowMarks();
  MoveToSliderTime();
  PlaceTimeline();
  // Runs for hiding as well as for showing, so a closed panel leaves neither a running preview nor
  // a looked-through node behind.
  SetPreview(false);
  SetLookThrough(false);
  // Looking through the node sets the projection to the shot's own field of view, and
  // SetLookThrough does not undo that, so the panel's lens is set here.
  g_RenderDevice.SetPerspective(PanelFieldOfView, NearPlane, FarPlane);
  MoveToSliderTime();
}

void AnimScene::OnEditorKeys() {
  if (!selected) return;
  if (IsEditorKeyStruck(KeyF12)) SetLookThrough(!lookThrough);
  if (IsEditorKeyStruck(KeySpace)) SetPreview(!preview);
  if (IsEditorKeyStruck(KeyY)) DeleteKeyAtSlider();
  if (IsEditorKeyStruck(KeyP)) {
    // Free flight changes the position, yaw and pitch but not the rotation matrix, and a key
    // stores the matrix. Taking the view's angles into it first makes the new key match what is on
    // screen.
    if (lookThrough) TakeEditorCamera();
    AddKeyAtSlider();
  }
}

void AnimScene::Release() {
  RenderQueue::Instance().Remove(this, RenderNodeEntry, nullptr);
  RenderQueue::Instance().Remove(this, PreviewEntry, nullptr);
  NamedGroups::Instance().Remove(this, "AnimScene");
}

NodeTypeDesc* AnimScene::GetDescriptor() { return &animSceneType; }

NodeTypeDesc* AnimScene::Descriptor() { return &animSceneType; }

// Called through the queue with the seconds since the last call. The order matters: the time or
// the flight moves the node first, then Publish shows the result in the same call.
void AnimScene::EditorPreview(float dt) {
  if (preview) {
    currentTime += FramesPerSecond * dt;
    // Subtracting the length instead of resetting to zero keeps the overshoot: with 100 frames,
    // 100.2 goes on at 0.2, so the loop does not lose time.
    if (currentTime > Num_Frames) currentTime -= Num_Frames;
    g_GuiRoot.SetValueById(Timeline, TruncateToInteger(currentTime));
    SetTime(currentTime);
  }
  if (!lookThrough) return;
  // During a preview SetTime owns the pose, so the mouse and the flight keys are left out until it
  // stops.
  if (!preview) FreeFlight(dt);
  Publish();
}

// Starts again from a single record and appends the keys in list order, so the keys must already
// be sorted by time. Four keys give 1 + 3 * 3 = 10 records. Without keys the one point rests at
// the node's own position.
void AnimScene::BuildPathFromKeys() {
  path.recordCount = 1;
  path.selectedRecord = 0;
  // Resets the record, so no tangent or time from the path before stays in it.
  path.points[0] = SplinePoint();
  if (keys.empty()) {
    path.points[0].x = x;
    path.points[0].y = y;
    path.points[0].z = z;
  } else {
    path.points[0].x = keys[0].pos_x;
    path.points[0].y = keys[0].pos_y;
    path.points[0].z = keys[0].pos_z;
    path.points[0].keyTime = keys[0].time;
  }
  path.points[0].autoGenTangent = true;
  for (size_t i = 1; i < keys.size(); ++i) {
    path.InsertPoint(keys[i].pos_x, keys[i].pos_y, keys[i].pos_z, 0, 0, keys[i].time);
  }
  path.Rebuild();
}

// Expects keys in rising time and a path built from them. Before the first key and after the last,
// just the position is set; rotation, field of view and focal distances keep their current values.
// An empty shot changes nothing, and a single key sets the position and returns before the angles
// and the gizmo are touched.
void AnimScene::SetTime(float t) {
  if (keys.empty()) return;
  const int last = static_cast<int>(keys.size()) - 1;
  if (last == 0) {
    SetPosition(keys[0].pos_x, keys[0].pos_y, keys[0].pos_z);
    return;
  }
  int g = 0;
  for (int i = 0; i <= last; ++i) {
    // Finds the last key strictly before t, or 0 if there is none. With keys at 0, 10 and 20, t =
    // 15 gives 1; t = 10 gives 0, and the blend then reaches its end, which is key 1 itself.
    if (keys[i].time < t) g = i;
  }
  if (g == 0 && t < keys[0].time) {
    SetPosition(keys[0].pos_x, keys[0].pos_y, keys[0].pos_z);
  } else if (g == last) {
    SetPosition(keys[last].pos_x, keys[last].pos_y, keys[last].pos_z);
  } else {
    BlendKeys(g, t);
  }
  // Yaw and pitch are derived from the matrix again, because Publish and the free flight work with
  // angles; a flight begun after a preview thus starts from the shot's direction.
  AnglesFromRotation(rotation, D3DXVECTOR3(0, 0, 1), yaw, pitch);
  // The panel and the gizmo show the selected node, so another scene being moved in time must not
  // write its values there.
  if (!selected) return;
  animSceneType.table.UpdateWidgets(this);
  SyncGizmo();
}

// Needs g + 1 to be a valid key; SetTime makes sure of it by handling the last key apart. For keys
// at 10 and 30, t = 15 gives u = 0.25, and fields of view of 60 and 80 blend to 65.
void AnimScene::BlendKeys(int g, float t) {
  const AnimSceneKey& a = keys[g];
  const AnimSceneKey& b = keys[g + 1];
  D3DXVECTOR3 position;
  float parameter = 0;
  // The position is the path's, found from the key times stored in it, so it need not lie a
  // fraction u of the way between the two keys.
  path.PointAtTime(t, position, parameter);
  SetPosition(position.x, position.y, position.z);
  // Keys of one time (a hand-edited scene) blend nothing; in double, so that
  // the distance between two far-apart key times cannot overflow.
  const double span = static_cast<double>(b.time) - a.time;
  const float u = span > 0.0 ? static_cast<float>((static_cast<double>(t) - a.time) / span) : 0.0f;
  D3DXQUATERNION qa = KeyOrientation(a);
  D3DXQUATERNION qb = KeyOrientation(b);
  D3DXQUATERNION orientation;
  D3DXQuaternionSlerp(&orientation, &qa, &qb, u);
  D3DXMatrixRotationQuaternion(&rotation, &orientation);
  FOV = Blend(a.fov, b.fov, u);
  FrontFocal = Blend(a.FrontFocal, b.FrontFocal, u);
  FarFocal = Blend(a.FarFocal, b.FarFocal, u);
}

void AnimScene::ApplyCamera() {
  g_FrontFocal = FrontFocal;
  g_FarFocal = FarFocal;
  g_RenderDevice.SetPerspective(FOV, NearPlane, FarPlane);
}

// Finds the first key not earlier than t, which is both the candidate to replace and the place to
// insert before. With keys at 0, 10 and 20, t = 10 replaces the second and t = 15 goes in ahead of
// the third. Replacing still works in a full shot, as it does not add a key.
bool AnimScene::AddKeyAtTime(float t) {
  auto at = std::find_if(keys.begin(), keys.end(), [t](const AnimSceneKey& key) { return key.time >= t; });
  const bool replaces = at != keys.end() && at->time == t;
  if (!replaces && static_cast<int>(keys.size()) >= MaxKeys) {
    g_Log.Write("AnimScene %s: no more than %i keys", Name, MaxKeys);
    return false;
  }
  D3DXQUATERNION orientation;
  D3DXQuaternionRotationMatrix(&orientation, &rotation);
  AnimSceneKey key;
  key.rot_x = orientation.x;
  key.rot_y = orientation.y;
  key.rot_z = orientation.z;
  key.rot_w = orientation.w;
  key.pos_x = x;
  key.pos_y = y;
  key.pos_z = z;
  key.time = t;
  key.fov = FOV;
  key.FrontFocal = FrontFocal;
  key.FarFocal = FarFocal;
  if (replaces) {
    *at = key;
  } else {
    keys.insert(at, key);
  }
  AfterKeyEdit();
  return true;
}

void AnimScene::DeleteKeyAtTime(float t) {
  // The match is exact, so a key read from a file at 12.5 is not found from the slider, whose
  // values are whole frames.
  auto at = std::find_if(keys.begin(), keys.end(), [t](const AnimSceneKey& key) { return key.time == t; });
  if (at == keys.end()) return;
  keys.erase(at);
  AfterKeyEdit();
}

void AnimScene::AddKeyAtSlider() {
  // Set before the key is added, because the edit ends by moving the node to currentTime; an older
  // value would throw it back to another place in the shot.
  currentTime = static_cast<float>(g_GuiRoot.GetValueById(Timeline));
  AddKeyAtTime(currentTime);
  ShowMarks();
}

void AnimScene::DeleteKeyAtSlider() {
  currentTime = static_cast<float>(g_GuiRoot.GetValueById(Timeline));
  DeleteKeyAtTime(currentTime);
  ShowMarks();
}

void AnimScene::SetPreview(bool on) {
  preview = on;
  // Stopping leaves currentTime where the preview got to.
  if (on) currentTime = static_cast<float>(g_GuiRoot.GetValueById(Timeline));
}

void AnimScene::SetLookThrough(bool on) {
  lookThrough = on;
  boxShown = !on;
  if (gizmo) gizmo->Enabled = !on;
}

void AnimScene::AfterKeyEdit() {
  // The path must come first: SetTime reads positions from it and would otherwise use the old
  // keys' curve.
  BuildPathFromKeys();
  SetTime(currentTime);
}

void AnimScene::FreeFlight(float dt) {
  yaw -= EditorMouseDeltaX();
  if (yaw > 359.0f) yaw -= 360.0f;
  if (yaw < 0) yaw += 359.0f;
  pitch = std::clamp(pitch - EditorMouseDeltaY(), -PitchLimit, PitchLimit);
  // One unit a second, or five with shift held.
  const float step = dt * (IsEditorKeyHeld(KeyLeftShift) ? FastFlight : 1.0f);
  const float a = yaw * DegreesToRadiansFactor;
  const float b = pitch * DegreesToRadiansFactor;
  const D3DXVECTOR3 forward(std::cos(b) * std::cos(a), std::sin(ViewCamera::betta * DegreesToRadiansFactor),
                            std::cos(b) * std::sin(a));
  const float heading = yaw * FlightRadiansPerDegree;
  // The horizontal direction a quarter turn from the heading: at yaw 0 forward points along +x and
  // this along +z, which A adds and D subtracts.
  const D3DXVECTOR3 side(-std::sin(heading), 0, std::cos(heading));
  D3DXVECTOR3 position(x, y, z);
  if (IsEditorKeyHeld(KeyW)) position += forward * step;
  if (IsEditorKeyHeld(KeyS)) position -= forward * step;
  if (IsEditorKeyHeld(KeyA)) position += side * step;
  if (IsEditorKeyHeld(KeyD)) position -= side * step;
  SetPosition(position.x, position.y, position.z);
  SyncGizmo();
}

void AnimScene::Publish() {
  ViewCamera::xc = x;
  ViewCamera::yc = y;
  ViewCamera::zc = z;
  ViewCamera::alpha = yaw;
  ViewCamera::betta = pitch;
  ApplyCamera();
}

void AnimScene::MoveToSliderTime() {
  currentTime = static_cast<float>(g_GuiRoot.GetValueById(Timeline));
  SetTime(currentTime);
}

void AnimScene::ShowMarks() {
  g_GuiRoot.ClearMarksById(Timeline);
  // Marks stand on whole frames, so a key at 12.7 is marked at 12.
  for (const AnimSceneKey& key : keys) g_GuiRoot.AddMarkById(Timeline, TruncateToInteger(key.time));
}

// Marks may pass one another and meet, which would leave keys out of order
// or two at one time (a segment of no length); both break the path. Keys
// read from a file within one frame of each other share a mark; then the
// marks do not stand for the keys one by one and only the order is mended.
void AnimScene::TakeMarkTimes() {
  // Marks are counted by asking for one after another until the answer is negative.
  size_t marks = 0;
  while (g_GuiRoot.GetMarkById(Timeline, static_cast<int>(marks)) >= 0) ++marks;
  // The times are taken over just when the counts agree, since mark i then belongs to key i. They
  // come back as whole frames.
  for (size_t i = 0; marks == keys.size() && i < keys.size(); ++i)
    keys[i].time = static_cast<float>(g_GuiRoot.GetMarkById(Timeline, static_cast<int>(i)));
  const std::vector<int> order = SortKeysAFrameApart();
  ShowMarks();
  Slider* slider = TimelineSlider();
  if (slider && slider->DraggedMark >= 0) {
    auto moved = std::find(order.begin(), order.end(), slider->DraggedMark);
    // The order lists old indices by new place. If key 1 was dragged past key 2 the order is 0, 2,
    // 1, so dragged mark 1 is found at place 2 and the drag goes on with the same key.
    if (moved != order.end()) slider->DraggedMark = static_cast<int>(moved - order.begin());
  }
  BuildPathFromKeys();
  MoveToSliderTime();
}

std::vector<int> AnimScene::SortKeysAFrameApart() {
  std::vector<int> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorting indices instead of keys keeps the mapping for the caller; being stable, it leaves keys
  // of equal time in their former order.
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return keys[a].time < keys[b].time; });
  std::vector<AnimSceneKey> sorted;
  for (int index : order) sorted.push_back(keys[index]);
  // Runs front to back on the already adjusted times, so a push carries on: 5, 5, 5 becomes 5, 6,
  // 7.
  for (size_t i = 1; i < sorted.size(); ++i)
    sorted[i].time = std::max(sorted[i].time, sorted[i - 1].time + 1.0f);
  keys = sorted;
  return order;
}

// At x 0 with its foot on the foot of the area the panels stand in: a
// widget shows only inside its parent.
// The timeline is a window of the GUI screen, not of the node editor it was
// loaded into: at the screen's left edge with its bottom on the screen's
// bottom, over the scene.
void AnimScene::PlaceTimeline() {
  BaseWidget* window = g_GuiRoot.FindWidget(TimelineWindow);
  if (!window) return;
  window->MoveTo(&g_GuiRoot);
  window->SetPos(0, g_GuiRoot.skin.ScreenHeight() - window->GetHeight());
}

// The reverse of Publish for the pose: the view's position and angles become the node's position
// and rotation matrix.
void AnimScene::TakeEditorCamera() {
  SetPosition(ViewCamera::xc, ViewCamera::yc, ViewCamera::zc);
  RotationFromAngles(ViewCamera::alpha, ViewCamera::betta, rotation);
  SyncGizmo();
}
