/*
 * Draws a set of squares that face the camera, in one triangle list, and supports editing them one
 * by one. Render locks the vertex buffer, FillVertices writes six vertices for an entry, and Draw
 * submits what was written. The buffer is sized for the number of entries, so code that adds or
 * removes some must call CreateVertexBuffer before the next Render. Brightness combines an entry's
 * power, the overall power that the ramps move, and the flicker level advanced in Update. While an
 * entry is selected, the gizmo acts on that entry and not on the node.
 */
#include "nodes/objects/BillBoards.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>

#include "engine/assets/EffectManager.h"
#include "engine/files/XmlValues.h"
#include "engine/render/BufferManager.h"
#include "engine/render/Color4.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureManager.h"
#include "platform/system/System.h"
#include "scene/GizmoExchange.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"
#include "scene/TransformGizmo.h"
#include "scene/ViewCamera.h"

namespace {

const char kTextureFolder[] = "Data/Textures/";
// A flicker time at or below this makes the speed kFastestFlicker.
const float kShortestFlickerTime = 0.01f;
// In level units per second; the cap also keeps a flicker time of 0 out of the division in
// DeriveFlicker.
const float kFastestFlicker = 100.0f;
// How far ahead of the camera a new entry is placed.
const float kNewEntryDistance = 7.0f;
// Where PickEntry starts looking: nothing is nearer than this w beyond it.
const float kFarthestPick = 500000.0f;

// The two triangles of the square, corners at +-1.
const MeshVertex kQuadTemplate[BillBoards::VerticesPerEntry] = {
    {-1, -1, 0, 0, 0, 1, 0xFFFFFFFF, 0, 1}, {-1, 1, 0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
    {1, -1, 0, 0, 0, 1, 0xFFFFFFFF, 1, 1},  {1, 1, 0, 0, 0, 1, 0xFFFFFFFF, 1, 0},
    {1, -1, 0, 0, 0, 1, 0xFFFFFFFF, 1, 1},  {-1, 1, 0, 0, 0, 1, 0xFFFFFFFF, 0, 0}};

// A draw of 32767 gives exactly 1, so callers must allow for the upper end.
float RandomUnit() { return static_cast<float>(CrtRand()) / 32767.0f; }

// Gives 0 for equal ends, which leaves the flicker without a direction.
float SignOf(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

class BillBoardsTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamBool, "UseFog", "Texture");
    AddParam(ParamFloat, "fog_distance", "Texture");
    AddParam(ParamFloat, "fog_begin", "Texture");
    AddParam(ParamBool, "Enable", "Flicker");
    AddParam(ParamBool, "Async", "Flicker");
    AddParam(ParamFloat, "Start_pow", "Flicker");
    AddParam(ParamFloat, "Flick_time", "Flicker");
    AddParam(ParamFloat, "Flick_from", "Flicker");
    AddParam(ParamFloat, "Delay_in_from", "Flicker");
    AddParam(ParamFloat, "Flick_to", "Flicker");
    AddParam(ParamFloat, "Delay_in_to", "Flicker");
  }
  // Follows Declare's order. The texture name, the axis lock, the alpha switch, the initial power
  // and the entries are outside the table and go through SaveProperties and LoadProperties.
  void Bind(int& counter) override {
    BillBoards* node = static_cast<BillBoards*>(GetOwner());
    BindNext(counter, &node->UseFog);
    BindNext(counter, &node->fog_distance);
    BindNext(counter, &node->fog_begin);
    BindNext(counter, &node->Enable);
    BindNext(counter, &node->Async);
    BindNext(counter, &node->Start_pow);
    BindNext(counter, &node->Flick_time);
    BindNext(counter, &node->Flick_from);
    BindNext(counter, &node->Delay_in_from);
    BindNext(counter, &node->Flick_to);
    BindNext(counter, &node->Delay_in_to);
  }
};

class BillBoardsType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "BillBoards"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\BillBoards_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_BillBoards"; }
  const char* GetCategory() override { return "Geometry"; }
  const char* GetButtonCaption() override { return "BillBoards"; }
  SceneNode* Create() override {
    BillBoards* node = NewNode<BillBoards>();
    node->Init();
    return node;
  }
  // The copy draws from a buffer of its own: the copied handle names the
  // source's slot, which creating through it would replace.
  SceneNode* Clone(SceneNode* source) override {
    BillBoards* node = static_cast<BillBoards*>(Create());
    *node = *static_cast<BillBoards*>(source);
    node->vertexBuffer = -1;
    node->CreateVertexBuffer();
    return node;
  }
  ParamTable* GetParamTable() override { return &table; }

  BillBoardsTable table;
};

BillBoardsType type;

}  // namespace

NodeTypeDesc* BillBoards::Descriptor() { return &type; }

// Makes no vertex buffer: a new node has no entries and Render returns before touching one. The
// buffer comes with loading, cloning or the first added entry.
void BillBoards::Init() {
  renderOrder = RenderLevel;
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  for (int i = 0; i < VerticesPerEntry; ++i) quad[i] = kQuadTemplate[i];
  SetPosition(0.0f, 0.0f, 0.0f);
  sx = sy = sz = 1.0f;
  texture = g_TextureManager.Load("particle.jpg", kTextureFolder, true);
}

// The speed and direction are derived values, so they are renewed whenever the parameters are
// applied, and the cycle starts afresh with them.
void BillBoards::ApplyProperties() {
  DeriveFlicker();
  ResetFlicker();
}

void BillBoards::SaveProperties(TextFileWriter& writer) {
  WriteBoolProperty(writer, 5, "bLockYAxis", &bLockYAxis);
  WriteBoolProperty(writer, 5, "bUseAlpha", &bUseAlpha);
  WriteStringProperty(writer, 5, "TexName", TexName);
  WriteFloatProperty(writer, 5, "init_overall_power", &init_overall_power);
  // Entries are written in list order as repeated elements, which is the order LoadProperties
  // restores.
  for (const BillBoard& entry : entries) {
    writer.WriteIndented(5, "<BillBoard>\n");
    WriteFloatProperty(writer, 6, "x", &entry.x);
    WriteFloatProperty(writer, 6, "y", &entry.y);
    WriteFloatProperty(writer, 6, "z", &entry.z);
    WriteFloatProperty(writer, 6, "size", &entry.size);
    WriteFloatProperty(writer, 6, "power", &entry.power);
    writer.WriteIndented(5, "</BillBoard>\n");
  }
}

// A value missing from an entry keeps the value of the entry before it.
void BillBoards::LoadProperties(const TiXmlElement* properties) {
  if (!properties) return;
  ReadBoolProperty(properties, "bLockYAxis", &bLockYAxis);
  ReadBoolProperty(properties, "bUseAlpha", &bUseAlpha);
  ReadStringProperty(properties, "TexName", TexName);
  ReadFloatProperty(properties, "init_overall_power", &init_overall_power);
  // Loading replaces the entries already there instead of adding to them.
  entries.clear();
  BillBoard entry;
  for (const TiXmlElement* element = properties->FirstChildElement("BillBoard"); element;
       element = element->NextSiblingElement("BillBoard")) {
    ReadFloatProperty(element, "x", &entry.x);
    ReadFloatProperty(element, "y", &entry.y);
    ReadFloatProperty(element, "z", &entry.z);
    ReadFloatProperty(element, "size", &entry.size);
    ReadFloatProperty(element, "power", &entry.power);
    entries.push_back(entry);
  }
  // Has to follow the loop, since the buffer's size comes from the number of entries read.
  CreateVertexBuffer();
  LoadTexture();
}

void BillBoards::Render(float dt, int level) {
  if (entries.empty()) return;
  MeshVertex* vertices = static_cast<MeshVertex*>(g_BufferManager.LockVertexBuffer(vertexBuffer));
  // A failed lock skips this frame's drawing.
  if (!vertices) return;
  D3DXMATRIX view;
  g_RenderDevice.GetViewMatrix(view);
  const int written = FillVertices(vertices, view);
  // Unlocked before the draw, and also when nothing was written.
  g_BufferManager.UnlockVertexBuffer(vertexBuffer);
  if (written > 0) Draw(written);
}

void BillBoards::Update(float dt, int code) {
  SceneNode::Update(dt, code);
  // Moves overallPower alone; init_overall_power keeps the value that play starts from and returns
  // to.
  ramps.Step(dt, overallPower, nullptr);
  if (Enable) AdvanceFlicker(dt);
}

void BillBoards::ApplyGizmo() {
  if (!gizmo) return;
  if (HasSelection()) {
    // The entry is stored in the node's frame, so the world offset is turned back by the inverse
    // rotation. With an unturned node at (10, 0, 0), a gizmo at (12, 1, 0) gives the entry (2, 1,
    // 0).
    const D3DXVECTOR3 offset = gizmo->Position - D3DXVECTOR3(x, y, z);
    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &rotation);
    D3DXVECTOR3 local;
    D3DXVec3TransformNormal(&local, &offset, &inverse);
    BillBoard& entry = entries[selectedEntry];
    entry.x = local.x;
    entry.y = local.y;
    entry.z = local.z;
    return;
  }
  // A node that something else holds in place ignores the gizmo; the branch above, for entries,
  // has no such condition.
  if (freeToMove) TakeFromGizmo(*this, GizmoPosition | GizmoRotation);
}

void BillBoards::SyncGizmo() {
  if (!gizmo) return;
  if (HasSelection()) {
    gizmo->Enabled = true;
    // An entry has no rotation of its own, so the gizmo stands unturned on it.
    D3DXMatrixIdentity(&gizmo->Rotation);
    gizmo->Position = WorldPosition(entries[selectedEntry]);
    return;
  }
  PutIntoGizmo(*this, GizmoPosition | GizmoRotation);
  gizmo->Enabled = freeToMove;
}

void BillBoards::BeginPlay() {
  overallPower = init_overall_power;
  ramps.BeginPlay(overallPower, nullptr);
  ResetFlicker();
}

void BillBoards::EndPlay() {
  // Undoes what ramps and commands did to the power during play.
  overallPower = init_overall_power;
  SetVisible(true);
}

// While an entry is selected a Shift-drag copies the entry, not the node.
bool BillBoards::CanDragCopy() { return selectedEntry == -1; }

void BillBoards::HandleCommand(const char* command, int argCount, const CommandArg* args) {
  if (!command) return;
  if (ramps.HandleCommand(command, argCount, args, overallPower, nullptr)) return;
  SceneNode::HandleCommand(command, argCount, args);
}

void BillBoards::Release() { RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr); }

NodeTypeDesc* BillBoards::GetDescriptor() { return &type; }

void BillBoards::ResetFlicker() {
  if (!Enable || entries.empty()) return;
  // With Async off the first entry is the master: AdvanceFlicker copies its state to the rest, so
  // resetting it is enough.
  if (!Async) {
    entries[0].value = Start_pow;
    entries[0].phase = 0;
    return;
  }
  for (BillBoard& entry : entries) {
    // Lands between the two levels whichever is larger: from 0.2 to 1 it gives 1 - 0.8 * r, which
    // is 0.2..1.
    entry.value = Flick_to + RandomUnit() * (Flick_from - Flick_to);
    // The factor stays below 4 because RandomUnit can return 1: 3.99 truncates to 3, the last
    // phase.
    entry.phase = static_cast<int>(RandomUnit() * 3.99f);
    // A pause begins part way through, so the entries do not leave it together. Delay_in_from
    // belongs to phase 1 and Delay_in_to to phase 3, as in StepFlicker; the moving phases need no
    // timer.
    if (entry.phase == 1) entry.timer = RandomUnit() * Delay_in_from;
    if (entry.phase == 3) entry.timer = RandomUnit() * Delay_in_to;
  }
}

void BillBoards::AdvanceFlicker(float dt) {
  if (entries.empty()) return;
  if (Async) {
    for (BillBoard& entry : entries) StepFlicker(entry, dt);
    return;
  }
  // Stepping one entry and copying it keeps the others in exact step, including entries added
  // since.
  StepFlicker(entries[0], dt);
  for (BillBoard& entry : entries) {
    entry.phase = entries[0].phase;
    entry.value = entries[0].value;
    entry.timer = entries[0].timer;
  }
}

// The point 7 units ahead of the camera, in the node's frame.
void BillBoards::AddEntry() {
  // The camera's angles are in degrees: alpha turns about the vertical axis and betta raises the
  // view. With both at 0 the new entry lies 7 units along x from the camera.
  const float a = ViewCamera::alpha * DegreesToRadiansFactor;
  const float b = ViewCamera::betta * DegreesToRadiansFactor;
  const D3DXVECTOR3 ahead(ViewCamera::xc + kNewEntryDistance * std::cos(b) * std::cos(a),
                          ViewCamera::yc + kNewEntryDistance * std::sin(b),
                          ViewCamera::zc + kNewEntryDistance * std::cos(b) * std::sin(a));
  const D3DXVECTOR3 offset = ahead - D3DXVECTOR3(x, y, z);
  D3DXMATRIX inverse;
  D3DXMatrixInverse(&inverse, nullptr, &rotation);
  D3DXVECTOR3 local;
  // Applies the rotation part alone; the node's position was already taken off.
  D3DXVec3TransformNormal(&local, &offset, &inverse);
  BillBoard entry;
  entry.x = local.x;
  entry.y = local.y;
  entry.z = local.z;
  entries.push_back(entry);
  SelectNew();
}

void BillBoards::DuplicateEntry() {
  if (!HasSelection()) return;
  // The copy lies exactly on its original until it is dragged; SelectNew hands it to the gizmo.
  entries.push_back(entries[selectedEntry]);
  SelectNew();
}

void BillBoards::DeleteEntry() {
  if (!HasSelection()) return;
  entries.erase(entries.begin() + selectedEntry);
  // Cleared before SyncGizmo so that the gizmo goes back to the node and not to the entry that
  // moved into the freed index.
  selectedEntry = -1;
  SyncGizmo();
  CreateVertexBuffer();
}

// Selects the entry nearest to the camera whose box holds the cursor, or none. The cursor is in
// fractions of the viewport, with y running down.
void BillBoards::PickEntry(float cursorX, float cursorY) {
  selectedEntry = -1;
  float nearest = kFarthestPick;
  const D3DXMATRIX& combined = g_RenderDevice.GetWorldViewProjection();
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const D3DXVECTOR3 place = WorldPosition(entries[i]);
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &place, &combined);
    // Passes over what is behind the camera or farther than the best hit so far. Written as a
    // negation, it also rejects a w that is not a number.
    if (!(clip.w > 0.0f && clip.w < nearest)) continue;
    const float size = entries[i].size;
    // Maps clip space to 0..1. A centre at x = 0 with w = 10 and size 1 spans (-0.1 + 1) / 2 =
    // 0.45 to 0.55.
    const float left = ((clip.x - size) / clip.w + 1.0f) / 2.0f;
    const float right = ((clip.x + size) / clip.w + 1.0f) / 2.0f;
    const float top = (1.0f - (clip.y + size) / clip.w) / 2.0f;
    const float bottom = (1.0f - (clip.y - size) / clip.w) / 2.0f;
    if (cursorX < left || cursorX > right || cursorY < top || cursorY > bottom) continue;
    selectedEntry = i;
    nearest = clip.w;
  }
  // Called without a hit as well, so the panel also learns that the selection is gone.
  ShowEntry();
}

// Returns the number of entries written, which can be below the number held. The output must have
// room for six vertices per entry.
int BillBoards::FillVertices(MeshVertex* out, const D3DXMATRIX& view) const {
  D3DXMATRIX facing;
  if (bLockYAxis) {
    // Only the camera's heading is used, so the squares turn about the vertical axis and stay
    // upright when the camera looks up or down.
    const float a = ViewCamera::alpha * DegreesToRadiansFactor;
    BuildLookAtMatrix(facing, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(std::cos(a), 0, std::sin(a)),
                      D3DXVECTOR3(0, 1, 0));
  } else {
    facing = view;
    // Leaves the view's rotation alone; each entry's place is added to its corners later.
    facing._41 = facing._42 = facing._43 = 0.0f;
  }
  // The view matrix turns world into camera space, so its inverse turns the flat square to face
  // the camera.
  D3DXMatrixInverse(&facing, nullptr, &facing);
  int written = 0;
  for (const BillBoard& entry : entries) {
    const D3DXVECTOR3 place = WorldPosition(entry);
    // The entry's z in view space, the third column of the view product.
    const float depth = place.x * view._13 + place.y * view._23 + place.z * view._33 + view._43;
    // Skips an entry exactly in the camera's plane; one behind the camera is still written.
    if (depth == 0.0f) continue;
    D3DXMATRIX turn;
    // The template's corners are at +-1, hence the half: size 3 puts them at +-1.5, an edge of 3.
    // Scaling comes before turning so that it acts along the square's own sides.
    D3DXMatrixScaling(&turn, entry.size * 0.5f, entry.size * 0.5f, 1.0f);
    D3DXMatrixMultiply(&turn, &turn, &facing);
    const D3DCOLOR colour = EntryColour(entry);
    for (int i = 0; i < VerticesPerEntry; ++i) {
      // Indexed by the count written and not by the entry, so a skipped entry leaves no gap in the
      // list.
      MeshVertex& vertex = out[written * VerticesPerEntry + i];
      const D3DXVECTOR3 corner(quad[i].x, quad[i].y, quad[i].z);
      const D3DXVECTOR3 normal(quad[i].nx, quad[i].ny, quad[i].nz);
      D3DXVECTOR3 turned, turnedNormal;
      D3DXVec3TransformNormal(&turned, &corner, &turn);
      // The template's normal lies along z, where the scale is 1, so the size does not change its
      // length.
      D3DXVec3TransformNormal(&turnedNormal, &normal, &turn);
      vertex = {turned.x + place.x,
                turned.y + place.y,
                turned.z + place.z,
                turnedNormal.x,
                turnedNormal.y,
                turnedNormal.z,
                colour,
                quad[i].u,
                quad[i].v};
    }
    ++written;
  }
  return written;
}

// With flicker on the level shapes only the alpha.
D3DCOLOR BillBoards::EntryColour(const BillBoard& entry) const {
  // A power of 0.5 at full overall power gives 127; with flicker on at level 0.5 the alpha is then
  // 63 while the colour stays 127.
  const DWORD level = ClampedColourByte(entry.power * overallPower * 255.0f);
  const DWORD alpha = Enable ? ClampedColourByte(static_cast<float>(level) * entry.value) : level;
  return D3DCOLOR_ARGB(alpha, level, level, level);
}

// The speed is per unit of level and not per sweep: with a Flick_time of 2 it is 0.5 a second, so
// going from 0.2 to 0.6 takes 0.8 seconds. The direction is -1 when Flick_to is the lower level.
void BillBoards::DeriveFlicker() {
  flickerSpeed = Flick_time <= kShortestFlickerTime ? kFastestFlicker : 1.0f / Flick_time;
  flickerDirection = SignOf(Flick_to - Flick_from);
}

void BillBoards::CreateVertexBuffer() {
  // Creating through a handle already in use replaces that buffer, so repeated calls resize it.
  g_BufferManager.CreateVertexBuffer(vertexBuffer, g_BufferManager.meshVertexFormat,
                                     static_cast<int>(entries.size()) * VerticesPerEntry);
}

bool BillBoards::HasSelection() const {
  // The upper bound matters because loading can shorten the list without touching the selection.
  return selectedEntry >= 0 && selectedEntry < static_cast<int>(entries.size());
}

// Rising passes "Flick_to" and falling passes "Flick_from" in the direction
// of travel; with no direction the rise never ends.
void BillBoards::StepFlicker(BillBoard& entry, float dt) const {
  switch (entry.phase) {
    case 0:
      entry.value += dt * flickerSpeed * flickerDirection;
      // Multiplying by the direction lets one test serve both ways. Going from 1 down to 0.2, a
      // level of 0.1 gives (0.1 - 0.2) * -1 = 0.1, so it is set to 0.2 and the pause begins.
      if ((entry.value - Flick_to) * flickerDirection > 0.0f) {
        entry.value = Flick_to;
        entry.phase = 1;
        entry.timer = Delay_in_from;
      }
      break;
    case 2:
      entry.value -= dt * flickerSpeed * flickerDirection;
      // The mirror of the test above: the level now travels against the direction, so passing
      // Flick_from makes the product negative.
      if ((entry.value - Flick_from) * flickerDirection < 0.0f) {
        entry.value = Flick_from;
        entry.phase = 3;
        entry.timer = Delay_in_to;
      }
      break;
    // Phases 1 and 3, the pauses: the level holds while the timer runs down, then 1 leads to the
    // fall and 3 back to the rise. A delay of 0 ends on the next step that has a positive dt.
    default:
      entry.timer -= dt;
      if (entry.timer < 0.0f) entry.phase = entry.phase == 1 ? 2 : 0;
      break;
  }
}

void BillBoards::LoadTexture() { texture = g_TextureManager.Load(TexName, kTextureFolder, true); }

// Expects the new entry at the end of the list. The selection is set before the gizmo and the
// panel are refreshed, because they read it, and the flicker restarts so that the new entry joins
// the cycle.
void BillBoards::SelectNew() {
  CreateVertexBuffer();
  selectedEntry = static_cast<int>(entries.size()) - 1;
  SyncGizmo();
  ShowEntry();
  ResetFlicker();
}

// Turns the entry's place by the node's rotation and then adds the node's position. No scale is
// applied, in keeping with a type that reports having none.
D3DXVECTOR3 BillBoards::WorldPosition(const BillBoard& entry) const {
  const D3DXVECTOR3 local(entry.x, entry.y, entry.z);
  D3DXVECTOR3 turned;
  D3DXVec3TransformNormal(&turned, &local, &rotation);
  return turned + D3DXVECTOR3(x, y, z);
}

void BillBoards::Draw(int written) {
  g_BufferManager.SetVertexBuffer(0, vertexBuffer);
  g_TextureManager.SetTexture(0, texture);
  const EffectHandle effect = g_EffectManager.Find("BillBoards");
  g_EffectManager.SetMatrix(effect, "matWorldViewProj", g_RenderDevice.GetWorldViewProjection());
  D3DXMATRIX frame = rotation, view;
  frame._41 = x;
  frame._42 = y;
  frame._43 = z;
  g_RenderDevice.GetViewMatrix(view);
  g_EffectManager.SetMatrix(effect, "mView", frame * view);
  g_EffectManager.SetFloat(effect, "fog_dist", fog_distance);
  g_EffectManager.SetFloat(effect, "fog_begin", fog_begin);
  // Fog and alpha are independent switches, so the effect needs a technique for each of the four
  // pairs.
  const char* technique = UseFog ? (bUseAlpha ? "BillBoardFoggedAlpha" : "BillBoardFoggedBlend")
                                 : (bUseAlpha ? "BillBoardAlpha" : "BillBoardBlend");
  // Two triangles for each entry written; entries skipped by FillVertices are not counted.
  g_EffectManager.DrawPasses(effect, technique, D3DPT_TRIANGLELIST, static_cast<UINT>(written) * 2);
}
