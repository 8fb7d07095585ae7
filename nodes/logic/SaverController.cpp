/*
 * Runs the screen saver's show as a small state machine over a shuffled playlist, where
 * currentItem is -1 while nothing runs. BeginPlay resets it, and the first playing Update builds
 * the list and starts an item. Each further Update advances that item and copies its camera to
 * ViewCamera; when the item reports its end, NextItem fires the end trigger and starts the next,
 * reshuffling after the last. StartItem also keeps the item's projection for Update to set again,
 * and may start the cross-fade that Render draws.
 */
#include "nodes/logic/SaverController.h"

#include <algorithm>
#include <utility>

#include "engine/assets/PostEffectRegistry.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "nodes/logic/AnimScene.h"
#include "nodes/logic/CameraTrack.h"
#include "nodes/logic/DirectionAngles.h"
#include "nodes/logic/PanelFields.h"
#include "nodes/logic/StaticCamera.h"
#include "platform/system/System.h"
#include "scene/CommandDelivery.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeDesc.h"
#include "scene/RenderQueue.h"
#include "scene/SceneState.h"
#include "scene/ViewCamera.h"

namespace {

const int RenderLevel = 23;
const float DefaultFieldOfView = 60.0f;
const float QuadDepth = 0.75f;
const float FilledQuadDepth = 0.99f;
const float FilledQuadRhw = 0.5f;

// r = rand() / 32767 on the 15-bit generator, a fresh draw for every use.
float RandomUnit() { return static_cast<float>(CrtRand()) / 32767.0f; }

// A name that matches no node is passed over. Animated scenes have no triggers and arrive here
// with a null name.
void FireTrigger(const char* name) {
  if (SceneNode* node = FindNodeByName(name)) node->SetActive(true);
}

// The pointers that do not belong to an entry's kind are null on both sides, so comparing all of
// them compares the nodes.
bool SameNode(const SaverController::PlaylistEntry& a, const SaverController::PlaylistEntry& b) {
  return a.kind == b.kind && a.track == b.track && a.camera == b.camera && a.scene == b.scene;
}

class SaverControllerType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "SaverController"; }
  const char* GetKind() override { return "SceneController"; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\SaverController_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_SaverController"; }
  const char* GetCategory() override { return "Screen Saver"; }
  const char* GetButtonCaption() override { return "Controller"; }
  SceneNode* Create() override {
    SaverController* controller = NewNode<SaverController>();
    controller->Init();
    return controller;
  }
};

SaverControllerType saverControllerType;

}  // namespace

void SaverController::Init() {
  RenderQueue::Instance().Add(this, RenderNodeEntry, nullptr, RenderLevel);
  x = y = z = 0;
  sx = sy = sz = 1;
  // Update sets keptProjection before it knows whether any item exists, so it needs a valid matrix
  // from the start.
  g_RenderDevice.GetProjectionMatrix(keptProjection);
  fadeTexture = g_TextureManager.CreateTexture(FadeTextureSize, FadeTextureSize, TextureRenderTarget,
                                               D3DFMT_A8R8G8B8, false);
  g_BufferManager.CreateVertexBuffer(fadeQuad, g_BufferManager.screenVertexFormat, 4);
  FillFadeQuad();
  firstItem = true;
  fade = 0;
}

void SaverController::FillFadeQuad() {
  // Texture corners in strip order: bottom left, top left, bottom right, top right. The positions
  // stay 0, as Render rewrites the quad before drawing it.
  const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
  ScreenVertex vertices[4] = {};
  for (int i = 0; i < 4; ++i)
    vertices[i] = {0, 0, FilledQuadDepth, FilledQuadRhw, 0xFFFFFFFF, uv[i][0], uv[i][1]};
  g_BufferManager.FillVertexBuffer(fadeQuad, vertices, sizeof(vertices));
}

void SaverController::Render(float dt, int level) {
  if (fade <= 0 || !IsScenePlaying()) return;
  // The old image has to cover the whole view whatever depth the scene left behind.
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  g_BufferManager.SetVertexBuffer(0, fadeQuad);
  // The fade becomes the alpha of a white quad: 0.5 gives 127 and the colour 0x7FFFFFFF, so the
  // old image and the new view mix about equally.
  const DWORD alpha = static_cast<DWORD>(fade * 255.0f);
  g_BufferManager.WriteScreenQuad(fadeQuad, 0, 0, 1, 1, (alpha << 24) | 0x00FFFFFF, 0, 0, 1, 1, QuadDepth);
  g_TextureManager.SetTexture(0, fadeTexture);
  g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void SaverController::Update(float dt, int code) {
  SceneNode::Update(dt, code);
  if (!IsScenePlaying()) return;
  g_RenderDevice.SetProjectionMatrix(keptProjection);
  // With no camera nodes in the scene the list stays empty and currentItem stays -1, so building
  // is tried again on the next Update.
  if (currentItem < 0) {
    BuildPlaylist();
    StartItem();
    if (currentItem < 0) return;
  }
  fade = std::max(fade - FadeRate * dt, 0.0f);
  const PlaylistEntry& item = playlist[currentItem];
  bool running = false;
  if (item.kind == ItemCameraTrack) running = PlayTrack(*item.track, dt);
  if (item.kind == ItemStaticCamera) running = PlayCamera(*item.camera);
  if (item.kind == ItemAnimScene) running = PlayScene(*item.scene, dt);
  // NextItem can clear the playlist and leave item dangling, so item must not be used after this
  // call.
  if (!running) NextItem();
}

bool SaverController::PlayTrack(CameraTrack& track, float dt) {
  // The controller keeps its own place on the track, lends it to the track for one step and takes
  // it back, so another user of track.motion cannot move this traveller.
  track.motion = motion;
  track.Advance(dt);
  motion = track.motion;
  // Left before the camera is written, because the ending step has already wrapped past the last
  // segment and would show the start of the path.
  if (motion.ended) return false;
  ViewCamera::xc = motion.x;
  ViewCamera::yc = motion.y;
  ViewCamera::zc = motion.z;
  AnglesFromOrientation(motion.orientation, D3DXVECTOR3(0, 0, 1), ViewCamera::alpha, ViewCamera::betta);
  return true;
}

bool SaverController::PlayCamera(StaticCamera& camera) {
  // StartItem fills timeLeft and this line tests it; the controller itself does not count it down.
  if (camera.timeLeft <= 0) return false;
  camera.ComputeYawPitch();
  ViewCamera::xc = camera.x;
  ViewCamera::yc = camera.y;
  ViewCamera::zc = camera.z;
  ViewCamera::alpha = camera.yaw;
  ViewCamera::betta = camera.pitch;
  return true;
}

bool SaverController::PlayScene(AnimScene& scene, float dt) {
  // currentTime counts frames, so the seconds in dt are scaled. The frame equal to Num_Frames is
  // still shown; the item ends beyond it.
  scene.currentTime += dt * AnimScene::FramesPerSecond;
  if (scene.currentTime > scene.Num_Frames) return false;
  // The scene is set to its new time before its camera is applied, and the position and angles are
  // read only after both.
  scene.SetTime(scene.currentTime);
  scene.ApplyCamera();
  ViewCamera::xc = scene.x;
  ViewCamera::yc = scene.y;
  ViewCamera::zc = scene.z;
  ViewCamera::alpha = scene.yaw;
  ViewCamera::betta = scene.pitch;
  return true;
}

const char* SaverController::EndTrigger() const {
  const PlaylistEntry& item = playlist[currentItem];
  if (item.kind == ItemCameraTrack) return item.track->cEndTriger;
  if (item.kind == ItemStaticCamera) return item.camera->End_Triger;
  return nullptr;
}

void SaverController::NextItem() {
  // Has to come before the index moves or the list is rebuilt, since EndTrigger looks at the
  // current item.
  FireTrigger(EndTrigger());
  if (++currentItem >= static_cast<int>(playlist.size())) BuildPlaylist();
  StartItem();
}

void SaverController::OpenPanel(int show) { ShowNodePanel("IDD_SaverController", show); }

// The playlist is not cleared, so the next BuildPlaylist still knows which item began the last
// order and avoids it, even across two plays.
void SaverController::BeginPlay() {
  firstItem = true;
  currentItem = -1;
  fade = 0;
}

// Undoes the field of view of the last item, so the view outside play is back at 60 degrees.
void SaverController::EndPlay() { g_RenderDevice.SetPerspective(DefaultFieldOfView, NearPlane, FarPlane); }

void SaverController::Release() { RenderQueue::Instance().Remove(this, RenderNodeEntry, nullptr); }

NodeTypeDesc* SaverController::GetDescriptor() { return &saverControllerType; }

NodeTypeDesc* SaverController::Descriptor() { return &saverControllerType; }

void SaverController::StartItem() {
  if (currentItem < 0) return;
  // The cut comes first, while the scene target still holds the last frame of the previous item.
  BeginCut();
  const PlaylistEntry& item = playlist[currentItem];
  float fieldOfView = DefaultFieldOfView;
  const char* trigger = nullptr;
  if (item.kind == ItemCameraTrack) {
    item.track->Restart(0);
    // Copied after Restart, so the controller's traveller begins at the start of the track and not
    // where the previous track left it.
    motion = item.track->motion;
    fieldOfView = item.track->FOV;
    trigger = item.track->cStartTriger;
  } else if (item.kind == ItemStaticCamera) {
    item.camera->timeLeft = item.camera->time;
    fieldOfView = item.camera->FOV;
    trigger = item.camera->Str_Triger;
  } else {
    item.scene->currentTime = 0;
    item.scene->SetTime(0);
    fieldOfView = item.scene->FOV;
  }
  FireTrigger(trigger);
  g_RenderDevice.SetPerspective(fieldOfView, NearPlane, FarPlane);
  // Read back because Update puts this matrix in place again on every playing frame.
  g_RenderDevice.GetProjectionMatrix(keptProjection);
}

// The first start shows no cross-fade; a lone static camera or scene never
// does. Later starts copy the last frame's image and fade it out, unless
// there is no image to copy.
void SaverController::BeginCut() {
  if (firstItem) {
    // A lone static camera keeps the flag true, so every restart returns here without a fade. A
    // lone track clears it, and its jump from the end back to the start is faded.
    firstItem = playlist.size() == 1 && playlist[0].kind != ItemCameraTrack;
    return;
  }
  const int source = g_PostEffectRegistry.SceneTargetIndex();
  // The fade begins only once the copy has succeeded; otherwise the quad would show an outdated
  // image.
  if (source >= 0 && SUCCEEDED(g_TextureManager.StretchRect(source, fadeTexture.index))) fade = 1;
}

void SaverController::BuildPlaylist() {
  const bool hadFirst = !playlist.empty();
  // Copied before the list is cleared, for the comparison after the shuffle.
  const PlaylistEntry oldFirst = hadFirst ? playlist[0] : PlaylistEntry{};
  currentItem = -1;
  playlist.clear();
  AppendGroup("CameraTrack", ItemCameraTrack);
  AppendGroup("StaticCamera", ItemStaticCamera);
  AppendGroup("AnimScene", ItemAnimScene);
  if (playlist.empty()) return;
  Shuffle();
  // If A began the last pass and the shuffle gives A C B, the swap makes it B C A. A single entry
  // is swapped with itself. The item that ended the last pass may still begin this one.
  if (hadFirst && SameNode(playlist[0], oldFirst)) std::swap(playlist[0], playlist.back());
  currentItem = 0;
}

// A track that cannot be travelled (fewer than two records) is left out: it
// would never end.
void SaverController::AppendGroup(const char* group, int kind) {
  NamedGroup* members = NamedGroups::Instance().Find(group);
  if (!members) return;
  for (SceneNode* node : members->members) {
    PlaylistEntry entry = {kind, nullptr, nullptr, nullptr};
    if (kind == ItemCameraTrack) entry.track = static_cast<CameraTrack*>(node);
    if (kind == ItemStaticCamera) entry.camera = static_cast<StaticCamera*>(node);
    if (kind == ItemAnimScene) entry.scene = static_cast<AnimScene*>(node);
    if (entry.track && !entry.track->path.CanTravel()) continue;
    playlist.push_back(entry);
  }
}

// 25 to 125 swaps of two entries drawn at random.
void SaverController::Shuffle() {
  const float count = static_cast<float>(playlist.size());
  const int swaps = static_cast<int>(RandomUnit() * 100.0f + 25.0f);
  for (int n = 0; n < swaps; ++n) {
    // RandomUnit can return exactly 1. With 3 entries the largest product is then 2.99, cut to
    // index 2; without the 0.01 it would be 3, past the end.
    const int i = static_cast<int>(RandomUnit() * (count - 0.01f));
    const int j = static_cast<int>(RandomUnit() * (count - 0.01f));
    std::swap(playlist[i], playlist[j]);
  }
}
