/*
 * Plays one sound sample for a scene node and works out its volume while the scene plays.
 * BeginPlay loads the sample and EndPlay stops and frees it; between them SetActive starts and
 * stops it through the shared handle. Update raises fadeIn from 0 to 1 and multiplies it into the
 * volume, with a distance factor as well for a positional sound. Outside play the node is drawn as
 * a marker, and the table and type classes let the editor create, copy and edit it.
 */
#include "nodes/logic/SFX.h"

#include <algorithm>
#include <string>

#include "engine/audio/SoundManager.h"
#include "engine/render/RenderDevice.h"
#include "nodes/logic/PanelFields.h"
#include "platform/system/FloatToInteger.h"
#include "scene/GizmoExchange.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"
#include "scene/SceneState.h"

namespace {

const int RenderLevel = 0;
const float LibraryDistance = 100.0f;
// Nearer than this the direction to the sound is taken as straight ahead.
const float SmallestDistance = 1e-4f;
const D3DCOLOR RangeColour = 0x0FFFFF00;
const D3DCOLOR FallBackColour = 0xFF00FF00;

// Joined without a separator, so the folder has to end in a backslash.
std::string FilePath(const FileParam& file) { return std::string(file.folder) + file.fileName; }

class SFXParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamFile, "SFX", "Properties");
    AddParam(ParamBool, "SND3D", "Properties");
    AddParam(ParamFloat, "Distance", "Properties");
    AddParam(ParamFloat, "DistToFall", "Properties");
    AddParam(ParamBool, "Looped", "Properties");
    AddParam(ParamFloat, "Volume", "Properties");
  }
  // Members are tied to parameters by a running counter, so this order has to match Declare.
  void Bind(int& counter) override {
    SFX* sound = static_cast<SFX*>(GetOwner());
    BindNext(counter, &sound->SoundFile);
    BindNext(counter, &sound->SND3D);
    BindNext(counter, &sound->Distance);
    BindNext(counter, &sound->DistToFall);
    BindNext(counter, &sound->Looped);
    BindNext(counter, &sound->Volume);
  }
};

class SFXType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "SFX"; }
  const char* GetKind() override { return "GeomObj"; }
  bool DrawsInPlay() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Sound_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Sound"; }
  const char* GetCategory() override { return "Sound"; }
  const char* GetButtonCaption() override { return "SFX"; }
  SceneNode* Create() override {
    SFX* sound = NewNode<SFX>();
    sound->Init();
    return sound;
  }
  // Create runs Init first, which registers the new node in the render queue and the "SFX" group
  // under its own address; the assignment then takes over the source's values.
  SceneNode* Clone(SceneNode* source) override {
    SFX* sound = static_cast<SFX*>(Create());
    *sound = *static_cast<SFX*>(source);
    return sound;
  }
  ParamTable* GetParamTable() override { return &table; }
  SFXParamTable table;
};

SFXType sfxType;

}  // namespace

// Both registrations made here are undone in Release with the same entry function and group name.
void SFX::Init() {
  RenderQueue::Instance().Add(this, RenderNodeEntry, nullptr, RenderLevel);
  transformDirty = 2;
  NamedGroups::Instance().Add(this, "SFX");
  SND3D = true;
  Distance = 30.0f;
  DistToFall = 10.0f;
  Looped = false;
  Volume = 100.0f;
  marker.Load("speaker.EMD");
  SoundFile.fileName[0] = 0;
  SoundFile.folder[0] = 0;
}

// Only a check that the file loads: nothing stays loaded before play.
void SFX::ApplyProperties() {
  g_SoundManager.LoadSample(FilePath(SoundFile).c_str(), 0, &sample);
  g_SoundManager.StopSample(sample);
  g_SoundManager.FreeSample(&sample);
  sample = -1;
}

void SFX::Render(float dt, int level) {
  if (IsScenePlaying() || !(AreHelpersShown() || selected)) return;
  if (selected) {
    // One circle round each axis, so three rings outline the sphere of each range.
    for (int axis = 0; axis < 3; ++axis) {
      g_RenderDevice.DrawAxisCircle(x, y, z, Distance, axis, RangeColour, RangeColour, true);
      g_RenderDevice.DrawAxisCircle(x, y, z, DistToFall, axis, RangeColour, FallBackColour, true);
    }
  }
  marker.Draw(*this);
}

void SFX::Update(float dt, int code) {
  marker.Step(*this, false);
  if (!IsScenePlaying()) return;
  // Full volume is reached two seconds after BeginPlay. SetActive does not restart the fade, so a
  // sound started later than that comes in at full volume.
  fadeIn = std::min(fadeIn + FadeInRate * dt, 1.0f);
  if (SND3D) {
    PlacePositional();
  } else {
    g_SoundManager.SetSampleAttributes(sample, -1, TruncateToInteger(fadeIn * Volume), -1);
  }
}

// The library only hears the direction (its distances are fixed at 100);
// the fall-off is ours, as the channel volume.
void SFX::PlacePositional() {
  D3DXMATRIX view;
  g_RenderDevice.GetViewMatrix(view);
  const D3DXVECTOR3 position(x, y, z);
  D3DXVECTOR3 p;
  // In view space the camera is the origin, so the length of p is the distance to the camera: p =
  // (0, 3, 4) gives e = 5 and direction (0, 0.6, 0.8).
  D3DXVec3TransformCoord(&p, &position, &view);
  const float e = D3DXVec3Length(&p);
  BASS_3DVECTOR direction = {0, 0, 1};
  if (e >= SmallestDistance) direction = {p.x / e, p.y / e, p.z / e};
  g_SoundManager.SetSample3DPosition(sample, direction, {0, 0, 0});
  // The sound is placed at distance 1, well inside this 100, so the library adds no fall-off of
  // its own to DistanceFactor.
  g_SoundManager.SetSample3DAttributes(sample, LibraryDistance, LibraryDistance, -1, -1, 0);
  g_SoundManager.SetSampleAttributes(sample, -1, TruncateToInteger(fadeIn * Volume * DistanceFactor(e)), -1);
}

// The two early returns also keep the division valid: when Distance is not above DistToFall they
// cover every distance. With 10 and 30, a distance of 20 gives 10 / 20 = 0.5.
float SFX::DistanceFactor(float distance) const {
  if (distance <= DistToFall) return 1.0f;
  if (distance >= Distance) return 0.0f;
  return (Distance - distance) / (Distance - DistToFall);
}

void SFX::SetActive(bool isActive) {
  SceneNode::SetActive(isActive);
  // Tests the member the base class has just handled, not the argument. The handle comes from
  // BeginPlay and is -1 outside play.
  if (active)
    g_SoundManager.PlaySample(sample, Looped);
  else
    g_SoundManager.StopSample(sample);
}

void SFX::ApplyGizmo() { TakeFromGizmo(*this, GizmoPosition); }

void SFX::SyncGizmo() { PutIntoGizmo(*this, GizmoPosition); }

void SFX::OpenPanel(int show) { ShowNodePanel("IDD_Sound", show); }

void SFX::BeginPlay() {
  fadeIn = 0;
  // Whether the sample is positional is settled at loading, so SND3D has to keep its value until
  // EndPlay for Update to take the matching branch.
  g_SoundManager.LoadSample(FilePath(SoundFile).c_str(), SND3D ? BASS_SAMPLE_3D : 0, &sample);
  // The sample begins at volume 0 to match fadeIn, so it is not heard at full volume before the
  // first Update.
  g_SoundManager.SetSampleInfo(sample, -1, 0, -1);
}

void SFX::EndPlay() {
  g_SoundManager.StopSample(sample);
  g_SoundManager.FreeSample(&sample);
  sample = -1;
}

void SFX::Release() {
  NamedGroups::Instance().Remove(this, "SFX");
  RenderQueue::Instance().Remove(this, RenderNodeEntry, nullptr);
}

NodeTypeDesc* SFX::GetDescriptor() { return &sfxType; }

NodeTypeDesc* SFX::Descriptor() { return &sfxType; }
