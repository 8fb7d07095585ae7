/*
 * Plays a recorded list of camera keys into the shared ViewCamera while the editor looks through
 * the node. ApplyProperties loads the keys from the chosen file; F12 switches looking through on
 * and off; from then on each Update advances the play time, samples the keys at it and writes
 * position, angles and projection to the view. The node's own position is not moved by this. Key
 * times and the loop length are in milliseconds, while the steps arrive in seconds.
 */
#include "nodes/logic/AnimatedCamera.h"

#include <string>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "nodes/logic/CameraPathReader.h"
#include "nodes/logic/DirectionAngles.h"
#include "nodes/logic/EditorInput.h"
#include "nodes/logic/PanelFields.h"
#include "platform/system/System.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"
#include "scene/SceneState.h"
#include "scene/ViewCamera.h"

namespace {

const int RenderLevel = 20;
const int KeyF12 = 88;
const float DefaultFieldOfView = 60.0f;
const float NearPlane = 0.05f;
const float FarPlane = 10000.0f;
const float KeySphereRadius = 1.0f;

D3DXQUATERNION KeyOrientation(const CameraPathKey& key) {
  return D3DXQUATERNION(key.qx, key.qy, key.qz, key.qw);
}

class AnimatedCameraParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamFile, "CMD_File", "Properties");
    AddParam(ParamString, "Str_Triger", "Properties");
    AddParam(ParamString, "End_Triger", "Properties");
  }
  // Follows the order of Declare, because the counter alone links a field to its name. The two
  // strings are bound as their character arrays.
  void Bind(int& counter) override {
    AnimatedCamera* camera = static_cast<AnimatedCamera*>(GetOwner());
    BindNext(counter, &camera->CMD_File);
    BindNext(counter, camera->Str_Triger);
    BindNext(counter, camera->End_Triger);
  }
};

class AnimatedCameraType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "AnimatedCamera"; }
  const char* GetKind() override { return "GeomObj"; }
  bool DrawsInPlay() override { return false; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\AnimatedCamera_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_AnimatedCamera"; }
  const char* GetCategory() override { return "Cameras"; }
  const char* GetButtonCaption() override { return "AnimatedCamera"; }
  SceneNode* Create() override {
    AnimatedCamera* camera = NewNode<AnimatedCamera>();
    camera->Init();
    return camera;
  }
  SceneNode* Clone(SceneNode* source) override {
    AnimatedCamera* camera = static_cast<AnimatedCamera*>(Create());
    *camera = *static_cast<AnimatedCamera*>(source);
    return camera;
  }
  ParamTable* GetParamTable() override { return &table; }
  AnimatedCameraParamTable table;
};

AnimatedCameraType animatedCameraType;

}  // namespace

void AnimatedCamera::Init() {
  RenderQueue::Instance().Add(this, RenderNodeEntry, nullptr, RenderLevel);
  marker.Load("camera.EMD");
  transformDirty = 2;
  NamedGroups::Instance().Add(this, "AnimatedCamera");
  lookThrough = false;
  CMD_File.fileName[0] = 0;
  CMD_File.folder[0] = 0;
  Str_Triger[0] = 0;
  End_Triger[0] = 0;
}

// Null data makes the loader read the file named by the parameter.
void AnimatedCamera::ApplyProperties() { LoadCameraPath(CMD_File.fileName, CMD_File.folder, nullptr, 0); }

void AnimatedCamera::Render(float dt, int level) {
  // Hidden in play and while looking through, when spheres and marker would stand in the camera's
  // own way.
  if (IsScenePlaying() || lookThrough || !(AreHelpersShown() || selected)) return;
  for (const CameraPathKey& key : keys)
    g_RenderDevice.DrawSphere(key.x, key.y, key.z, KeySphereRadius, 0xFFFFFFFF);
  marker.Draw(*this);
}

void AnimatedCamera::Update(float dt, int code) {
  SceneNode::Update(dt, code);
  // SampleAt needs at least one key, so an empty path leaves the view alone even when looking
  // through is on.
  if (lookThrough && !keys.empty()) LookThrough(dt);
  marker.Place(*this, false);
}

void AnimatedCamera::OpenPanel(int show) {
  ShowNodePanel("IDD_AnimatedCamera", show);
  lookThrough = false;
}

void AnimatedCamera::OnEditorKeys() {
  if (!selected || !IsEditorKeyStruck(KeyF12)) return;
  lookThrough = !lookThrough;
  // The playback has set the projection to the recorded field of view, so leaving it puts the
  // default lens back. Entering needs nothing, as the next Update sets the lens.
  if (!lookThrough) g_RenderDevice.SetPerspective(DefaultFieldOfView, NearPlane, FarPlane);
}

void AnimatedCamera::Release() {
  RenderQueue::Instance().Remove(this, RenderNodeEntry, nullptr);
  NamedGroups::Instance().Remove(this, "AnimatedCamera");
}

NodeTypeDesc* AnimatedCamera::GetDescriptor() { return &animatedCameraType; }

NodeTypeDesc* AnimatedCamera::Descriptor() { return &animatedCameraType; }

// Clears the old keys first, so a missing name or an unreadable file leaves the camera without a
// path instead of with the former one. Bytes passed in are used directly, and name and folder are
// then ignored.
bool AnimatedCamera::LoadCameraPath(const char* name, const char* folder, const unsigned char* data,
                                    size_t size) {
  keys.clear();
  // Declared outside the branch because data points into it until the reader has finished.
  std::string bytes;
  if (!data) {
    if (!name || !name[0]) return false;
    // Folder and name are joined with nothing between them, so a folder has to bring its own
    // closing separator.
    std::string path = CurrentFolder() + "\\" + (folder ? folder : "") + name;
    if (!ReadWholeFile(ResolvePath(path.c_str()), &bytes)) return false;
    data = reinterpret_cast<const unsigned char*>(bytes.data());
    size = bytes.size();
  }
  return CameraPathReader::Read(data, size, loopLength, headerValue, keys) && !keys.empty();
}

// Takes the first key not earlier than the time and the one before it. With keys at 0, 1000 and
// 3000, time 1500 lies between the last two with u = 0.25. Before the first key the first is held,
// after the last the last.
void AnimatedCamera::SampleAt(float time, D3DXVECTOR3& position, D3DXQUATERNION& orientation,
                              float& fovDegrees) const {
  size_t next = 0;
  while (next < keys.size() && keys[next].time < time) ++next;
  // Past the end the last key stands in, which is why an empty list is not allowed: its size minus
  // one would wrap round.
  const CameraPathKey& b = keys[next < keys.size() ? next : keys.size() - 1];
  const CameraPathKey& a = next > 0 ? keys[next - 1] : b;
  const float span = static_cast<float>(b.time) - static_cast<float>(a.time);
  // Zero at both ends of the path and for two keys of one time, which also avoids dividing by
  // zero.
  const float u = next > 0 && next < keys.size() && span > 0 ? (time - a.time) / span : 0.0f;
  const CameraPathKey& from = next < keys.size() ? a : b;
  position =
      D3DXVECTOR3(from.x + u * (b.x - from.x), from.y + u * (b.y - from.y), from.z + u * (b.z - from.z));
  D3DXQUATERNION qa = KeyOrientation(from);
  D3DXQUATERNION qb = KeyOrientation(b);
  D3DXQuaternionSlerp(&orientation, &qa, &qb, u);
  // Keys hold the field of view in radians; the projection takes degrees.
  fovDegrees = (from.fov + u * (b.fov - from.fov)) * RadiansToDegreesFactor;
}

void AnimatedCamera::LookThrough(float dt) {
  playTime += 1000.0f * dt;
  // The path restarts at exactly 0, dropping the overshoot. If the loop is longer than the last
  // key's time, the last key is held until it ends.
  if (playTime > loopLength) playTime = 0;
  D3DXVECTOR3 position;
  D3DXQUATERNION orientation;
  float fovDegrees;
  SampleAt(playTime, position, orientation, fovDegrees);
  ViewCamera::xc = position.x;
  ViewCamera::yc = position.y;
  ViewCamera::zc = position.z;
  g_RenderDevice.SetPerspective(fovDegrees, NearPlane, FarPlane);
  // The direction handed over as the camera's own axis is -y for these recorded orientations,
  // whereas AnimScene uses +z for its matrices.
  AnglesFromOrientation(orientation, D3DXVECTOR3(0, -1, 0), yaw, pitch);
  ViewCamera::alpha = yaw;
  ViewCamera::betta = pitch;
}
