/*
 * Runs a side-scroller made of three tiled strips and a player model. Each Update looks up the
 * named nodes; in play it then fixes the camera, places the player and lets Walk change playerX,
 * depth and ViewCamera::xc. Render reads that camera position to choose and shift the tile
 * columns. ComputeGeometry turns the two screen parameters into measures that the quads, the
 * columns and the player's place share, so it has to run before WriteQuads.
 */
#include "nodes/logic/GN_GameCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/AnimController.h"
#include "engine/input/InputDevice.h"
#include "engine/render/BufferManager.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "nodes/logic/GN_Tiled_Line.h"
#include "nodes/logic/PanelFields.h"
#include "nodes/objects/Model.h"
#include "platform/dinput/DInput.h"
#include "scene/CommandDelivery.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamRecord.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"
#include "scene/SceneState.h"
#include "scene/ViewCamera.h"

namespace {

const float kViewDistance = 5.0f;
const float kDepthStep = 0.45f;
const float kNearestDepth = 0.01f;
// How far the player walks from the camera before it follows.
const float kCameraLead = 1.5f;
// Of the camera's movement, how much the far background follows.
const float kFarScroll = 0.8f;
const DWORD kTileAlphaReference = 20;
const D3DCOLOR kWhite = 0xFFFFFFFF;
// Far below the largest 32-bit int, 2147483647, so the column number and its neighbours fit.
const float kFarthestColumn = 1e8f;

class GN_GameCoreParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamString, "GroundLine", "Ground");
    AddParam(ParamFloat, "ScreenHeight", "Ground");
    AddParam(ParamFloat, "Perspective", "Ground");
    AddParam(ParamString, "BackLine1", "Background");
    AddParam(ParamString, "BackLine2", "Background");
    AddParam(ParamString, "Model", "Player");
    AddParam(ParamFloat, "Player_Speed", "Player");
  }
  // The fields are matched by the running counter alone, so their order must stay that of Declare.
  void Bind(int& counter) override {
    GN_GameCore* game = static_cast<GN_GameCore*>(GetOwner());
    BindNext(counter, game->GroundLine);
    BindNext(counter, &game->ScreenHeight);
    BindNext(counter, &game->Perspective);
    BindNext(counter, game->BackLine1);
    BindNext(counter, game->BackLine2);
    BindNext(counter, game->PlayerModel);
    BindNext(counter, &game->Player_Speed);
  }
};

class GN_GameCoreType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "GN_GameCore"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasScale() override { return false; }
  bool HasRotation() override { return true; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\GN_GameCore_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_GN"; }
  const char* GetCategory() override { return "Gravenook"; }
  const char* GetButtonCaption() override { return "GN_GameCore"; }
  SceneNode* Create() override {
    GN_GameCore* game = NewNode<GN_GameCore>();
    game->Init();
    return game;
  }
  SceneNode* Clone(SceneNode* source) override {
    GN_GameCore* game = static_cast<GN_GameCore*>(Create());
    *game = *static_cast<GN_GameCore*>(source);
    return game;
  }
  ParamTable* GetParamTable() override { return &table; }

  GN_GameCoreParamTable table;
};

GN_GameCoreType type;

bool Held(int scanCode) { return g_InputDevice.IsKeyDown(scanCode, InputDevice::kKeyHeld); }

// The node of that Name, only when its type is the one asked for.
SceneNode* FindTyped(const char* name, const char* key) {
  SceneNode* node = FindNodeByName(name);
  NodeTypeDesc* descriptor = node ? node->GetDescriptor() : nullptr;
  return descriptor && strcmp(descriptor->GetKey(), key) == 0 ? node : nullptr;
}

GN_Tiled_Line* FindLine(const char* name) {
  return static_cast<GN_Tiled_Line*>(FindTyped(name, "GN_Tiled_Line"));
}

// The corners come in triangle strip order: left bottom, left top, right bottom, right top. The u
// and v tables follow it, with v 0 at the top edge.
void FillQuad(int buffer, const D3DXVECTOR3 (&corners)[4]) {
  const float u[4] = {0, 0, 1, 1}, v[4] = {1, 0, 1, 0};
  MeshVertex vertices[4];
  for (int i = 0; i < 4; ++i)
    vertices[i] = {corners[i].x, corners[i].y, corners[i].z, 0, 1, 0, kWhite, u[i], v[i]};
  g_BufferManager.FillVertexBuffer(buffer, vertices, sizeof vertices);
}

void SetWorldAt(float x) {
  D3DXMATRIX world;
  D3DXMatrixTranslation(&world, x, 0.0f, 0.0f);
  g_RenderDevice.SetWorldMatrix(world);
}

}  // namespace

NodeTypeDesc* GN_GameCore::Descriptor() { return &type; }

void GN_GameCore::Init() {
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  SetPosition(0.0f, 0.0f, 0.0f);
  sx = sy = sz = 1.0f;
  transformDirty = 2;
  g_BufferManager.CreateVertexBuffer(groundQuad, g_BufferManager.meshVertexFormat, 4);
  g_BufferManager.CreateVertexBuffer(backgroundQuad, g_BufferManager.meshVertexFormat, 4);
  // The buffers must exist before they are filled, and the measures must be computed before the
  // corners are written.
  ComputeGeometry();
  WriteQuads();
  player = nullptr;
  nearLine = farLine = groundLine = nullptr;
}

void GN_GameCore::ApplyProperties() {
  // The names may have changed, so the old nodes are dropped; until the next Update finds new
  // ones, the strips are drawn without a texture.
  player = nullptr;
  nearLine = farLine = groundLine = nullptr;
  ComputeGeometry();
  WriteQuads();
}

void GN_GameCore::Render(float dt, int level) {
  // The camera's place counted in tile columns.
  const float first = ViewCamera::xc / geometry.W;
  g_RenderDevice.SetRenderState(D3DRS_ALPHAREF, kTileAlphaReference);
  g_RenderDevice.SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  // The ground is drawn first and with depth off, so it neither hides nor cuts into what is drawn
  // after it.
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, FALSE);
  g_BufferManager.SetVertexBuffer(0, groundQuad);
  DrawColumns(groundLine, first, 0.0f, true);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  g_BufferManager.SetVertexBuffer(0, backgroundQuad);
  // With the camera at 10, the far strip is shifted by 2 and its columns are chosen as if for 8,
  // so on screen it moves at 0.8 of the near strip's speed.
  DrawColumns(farLine, kFarScroll * ViewCamera::xc / geometry.W, (1.0f - kFarScroll) * ViewCamera::xc, false);
  DrawColumns(nearLine, first, 0.0f, false);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  // DrawColumns leaves the last column's shift in the world matrix, which would move whatever is
  // drawn next without setting its own.
  g_RenderDevice.SetWorldMatrix(identity);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, TRUE);
}

void GN_GameCore::Update(float dt, int code) {
  // Done before the play test, so the strips get their textures in the editor too.
  FindNodes();
  if (!IsScenePlaying()) return;
  ViewCamera::yc = 0.0f;
  ViewCamera::zc = 0.0f;
  ViewCamera::alpha = 90.0f;
  ViewCamera::betta = 0.0f;
  // Walk comes after the placing, so a step taken now shows in the player's place at the next
  // update.
  PlacePlayer();
  ChooseAnimation(Walk(dt));
}

void GN_GameCore::OpenPanel(int show) { ShowNodePanel("IDD_GN", show); }

void GN_GameCore::BeginPlay() {
  playerX = 0.0f;
  // Within kCameraLead of the player at 0, so the camera stands still until the player has walked
  // some way.
  ViewCamera::xc = 1.0f;
}

void GN_GameCore::Release() { RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr); }

NodeTypeDesc* GN_GameCore::GetDescriptor() { return &type; }

// With ScreenHeight 33, b is 2.89 and k is 1.34, so u is -0.98: the ground takes the lower 33
// percent of the view. The background above it is k * b = 3.87 high and W is 4/3 of that, 5.16. At
// 100, k and W become 0.
void GN_GameCore::ComputeGeometry() {
  const float b = kViewDistance * std::tan(30.0f * DegreesToRadiansFactor);
  const float s = ScreenHeight;
  const float k = (100.0f - s) * 0.02f;
  const float p = std::tan(Perspective * DegreesToRadiansFactor);
  const float L = std::tan(60.0f * DegreesToRadiansFactor);
  const float o = p * b * s * 0.01f / (p / L + 1.0f);
  // The near edge comes toward the camera by o and up by o / L, which keeps it exactly on the
  // lower edge of the 60-degree view.
  geometry = {b, (1.0f - k) * b, b * k * 4.0f / 3.0f, L, o, o / L - b, kViewDistance - o};
}

// Found afresh on every update, so a node the editor has deleted is never
// reached.
void GN_GameCore::FindNodes() {
  player = static_cast<Model*>(FindTyped(PlayerModel, "Model"));
  nearLine = FindLine(BackLine1);
  farLine = FindLine(BackLine2);
  groundLine = FindLine(GroundLine);
}

// Both quads start at x = 0 and are moved into their columns by the world matrix. They share the
// edge at height u and distance kViewDistance, so ground and background meet without a gap.
void GN_GameCore::WriteQuads() {
  const Geometry& g = geometry;
  FillQuad(groundQuad,
           {{0, g.y0, g.z0}, {0, g.u, kViewDistance}, {g.W, g.y0, g.z0}, {g.W, g.u, kViewDistance}});
  FillQuad(backgroundQuad, {{0, g.u, kViewDistance},
                            {0, g.b, kViewDistance},
                            {g.W, g.u, kViewDistance},
                            {g.W, g.b, kViewDistance}});
}

// Deeper into the ground is higher on the screen and further away.
void GN_GameCore::PlacePlayer() {
  if (!player) return;
  const Geometry& g = geometry;
  // The factor of depth equals u - y0, so depth 0 stands at the ground's far edge and depth 1 at
  // its near one. The 0.305 keeps the model on the camera's side of the background.
  player->SetPosition(playerX, g.u - (g.b + g.u - g.o / g.L) * depth + player->sy - 0.2f,
                      kViewDistance - 0.9f * g.o * depth - 0.305f);
}

bool GN_GameCore::Walk(float dt) {
  bool moving = true;
  // S wins when both S and W are held. From 0.01 to 1 at 0.45 a second takes 2.2 seconds.
  if (Held(DIK_S))
    depth = std::min(depth + kDepthStep * dt, 1.0f);
  else if (Held(DIK_W))
    depth = std::max(depth - kDepthStep * dt, kNearestDepth);
  else
    moving = false;
  if (Held(DIK_A)) {
    // Rotate turns the model by an amount, not to an angle, so it is called only when the
    // direction changes; at every update the model would flip back and forth.
    if (!facingLeft && player) player->Rotate(0.0f, 180.0f, 0.0f);
    facingLeft = true;
    playerX -= dt * Player_Speed;
    if (playerX < ViewCamera::xc - kCameraLead) ViewCamera::xc = playerX + kCameraLead;
    moving = true;
  } else if (Held(DIK_D)) {
    if (facingLeft && player) player->Rotate(0.0f, 180.0f, 0.0f);
    facingLeft = false;
    playerX += dt * Player_Speed;
    // With the camera at 1 and the player at 3, the lead of 1.5 is exceeded and the camera moves
    // to 1.5. Inside the lead it stays still.
    if (playerX > ViewCamera::xc + kCameraLead) ViewCamera::xc = playerX - kCameraLead;
    moving = true;
  }
  return moving;
}

// K is asked before L, so it wins when both are held; moving chooses between the walking and
// standing form of each animation.
void GN_GameCore::ChooseAnimation(bool moving) {
  if (!player || !player->controller) return;
  if (Held(DIK_K))
    player->controller->Play(moving ? "pilawalk" : "pila");
  else if (Held(DIK_L))
    player->controller->Play(moving ? "shootwalk" : "shoot");
  else
    player->controller->Play(moving ? "walk" : "idle");
}

// A strip whose columns no int can number (a width of 0 from a full-screen
// ground, a camera beyond reach) is not drawn.
void GN_GameCore::DrawColumns(const GN_Tiled_Line* line, float scrolled, float shift,
                              bool skipNegative) const {
  // Written as a negated "less than" so that NaN, which fails every comparison, is turned away
  // along with infinities and huge values.
  if (!(std::fabs(scrolled) < kFarthestColumn)) return;
  // The cast cuts toward zero: 1.9 gives 1 and columns -1 to 2, while -1.5 gives -1 and columns -3
  // to 0. In the second case the camera is in column -2, so the two columns on the left are
  // needed.
  const int first = static_cast<int>(scrolled);
  for (int i = first - 2; i <= first + 1; ++i) {
    // The ground begins at x = 0, with no columns to the left of it.
    if (skipNegative && i < 0) continue;
    if (line)
      line->BindCellTexture(i);
    else
      g_RenderDevice.SetTexture(0, nullptr);
    SetWorldAt(i * geometry.W + shift);
    g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  }
}
