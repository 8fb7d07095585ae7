/*
 * Throws particles that are shown by borrowing one Model of the scene, or as spheres when no model
 * has the chosen name. Update fires the bursts and moves the particles in the fixed array
 * `particles`; Render looks the model up by name and moves it to each live particle in turn. No
 * pointer to the model is kept between frames, so removing or renaming it only changes what the
 * next Render finds. Unlike the sprite emitters it owns no vertex buffer and takes nothing from
 * the vertex budget.
 */
#include "nodes/objects/ParticaleModelEmmiter.h"

#include <tinyxml.h>

#include <cstring>

#include "engine/files/XmlValues.h"
#include "engine/render/Color4.h"
#include "engine/render/RenderDevice.h"
#include "nodes/objects/Model.h"
#include "scene/GizmoExchange.h"
#include "scene/NamedGroups.h"
#include "scene/NodeElements.h"
#include "scene/NodeTypeDesc.h"
#include "scene/RenderQueue.h"
#include "scene/SceneManager.h"

namespace {

// The same group the sprite emitters join, so a search of it finds both kinds; its members cannot
// be assumed to be of this class.
const char kGroup[] = "ParticaleEmmiter";
// Fixed for all spheres: the particles' initial and final sizes do not change it.
const float kSphereRadius = 0.2f;

class ParticaleModelEmmiterType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "ParticaleModelEmmiter"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\ParticaleModelEmmiter_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_ParticaleModelEmmiter"; }
  const char* GetCategory() override { return "Particals"; }
  const char* GetButtonCaption() override { return "EMD Point"; }
  SceneNode* Create() override {
    ParticaleModelEmmiter* node = NewNode<ParticaleModelEmmiter>();
    node->Init();
    return node;
  }
  SceneNode* Clone(SceneNode* source) override {
    // Plain assignment is enough for the particle data here, as there is no vertex buffer for the
    // two nodes to share by mistake.
    return ParticaleModelEmmiter::CopyEmitter(static_cast<ParticaleModelEmmiter*>(Create()),
                                              *static_cast<ParticaleModelEmmiter*>(source));
  }
};

ParticaleModelEmmiterType type;

}  // namespace

NodeTypeDesc* ParticaleModelEmmiter::Descriptor() { return &type; }

void ParticaleModelEmmiter::Init() { InitEmitter(); }

// The element names are the ones LoadProperties reads; renaming one here alone would leave its
// value unread.
void ParticaleModelEmmiter::SaveProperties(TextFileWriter& writer) {
  WriteRotationElements(writer, 5, rotation);
  WriteSplitFloat(writer, 5, "TimeToSpawn", spawn.TimeToSpawn);
  WriteSplitInt(writer, 5, "NumPerSpawn", spawn.NumPerSpawn);
  WriteSplitFloat(writer, 5, "SpawnMinConus", spawn.SpawnMinConus);
  WriteSplitFloat(writer, 5, "SpawnMaxConus", spawn.SpawnMaxConus);
  WriteSplitFloat(writer, 5, "InitSize", spawn.InitSize);
  WriteSplitFloat(writer, 5, "FinalSize", spawn.FinalSize);
  WriteSplitFloat(writer, 5, "MinSpeed", spawn.MinSpeed);
  WriteSplitFloat(writer, 5, "MaxSpeed", spawn.MaxSpeed);
  WriteSplitFloat(writer, 5, "MinTimeLife", spawn.MinTimeLife);
  WriteSplitFloat(writer, 5, "MaxTimeLife", spawn.MaxTimeLife);
  WriteSplitFloat(writer, 5, "Gravity", spawn.Gravity);
  WriteStringProperty(writer, 5, "ModelName", ModelName);
}

// A name longer than the field is cut to its 127 characters.
void ParticaleModelEmmiter::LoadProperties(const TiXmlElement* properties) {
  if (!properties) return;
  // Each value is read straight into its field, without checking the minimum against the maximum.
  ReadRotationElements(properties, rotation);
  ReadFloatProperty(properties, "TimeToSpawn", &spawn.TimeToSpawn);
  ReadIntProperty(properties, "NumPerSpawn", &spawn.NumPerSpawn);
  ReadFloatProperty(properties, "SpawnMinConus", &spawn.SpawnMinConus);
  ReadFloatProperty(properties, "SpawnMaxConus", &spawn.SpawnMaxConus);
  ReadFloatProperty(properties, "InitSize", &spawn.InitSize);
  ReadFloatProperty(properties, "FinalSize", &spawn.FinalSize);
  ReadFloatProperty(properties, "MinSpeed", &spawn.MinSpeed);
  ReadFloatProperty(properties, "MaxSpeed", &spawn.MaxSpeed);
  ReadFloatProperty(properties, "MinTimeLife", &spawn.MinTimeLife);
  ReadFloatProperty(properties, "MaxTimeLife", &spawn.MaxTimeLife);
  ReadFloatProperty(properties, "Gravity", &spawn.Gravity);
  ReadStringProperty(properties, "ModelName", ModelName);
}

void ParticaleModelEmmiter::Render(float dt, int level) {
  ParticleSpawning::DrawEditorHelpers(marker, *this, spawn);
  Model* model = FindModel();
  if (model) {
    ShowParticles(*model);
  } else {
    DrawSpheres();
  }
}

// The movement gets the gravity as it is now, so changing it also bends the flights of particles
// already in the air.
void ParticaleModelEmmiter::Update(float dt, int code) {
  StepMarker();
  ParticleSpawning::RunBursts(
      spawnTimer, dt, spawn.TimeToSpawn, [this] { SpawnBurst(); },
      [this](float t) { ParticleSpawning::Advance(particles, t, spawn.Gravity); });
}

void ParticaleModelEmmiter::ApplyGizmo() { TakeFromGizmo(*this, GizmoPosition | GizmoRotation); }

void ParticaleModelEmmiter::SyncGizmo() { PutIntoGizmo(*this, GizmoPosition | GizmoRotation); }

void ParticaleModelEmmiter::BeginPlay() { ParticleSpawning::KillAll(particles); }

void ParticaleModelEmmiter::EndPlay() { ParticleSpawning::KillAll(particles); }

void ParticaleModelEmmiter::Release() {
  RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr);
  NamedGroups::Instance().Remove(this, kGroup);
}

NodeTypeDesc* ParticaleModelEmmiter::GetDescriptor() { return &type; }

// The cast relies on the group "Model" holding only Model nodes. When several share the name, the
// first in the group's order is used.
Model* ParticaleModelEmmiter::FindModel() const {
  NamedGroup* models = NamedGroups::Instance().Find("Model");
  if (!models) return nullptr;
  for (SceneNode* member : models->members) {
    if (std::strcmp(member->Name, ModelName) == 0) return static_cast<Model*>(member);
  }
  return nullptr;
}

// There is no check for a free slot here: once the array is full, the remaining launches are still
// drawn and SpawnParticle drops them.
void ParticaleModelEmmiter::SpawnBurst() {
  const int count = ParticleSpawning::BurstSize(spawn.NumPerSpawn);
  for (int i = 0; i < count; ++i) {
    const ParticleSpawning::Launch launch = ParticleSpawning::DrawLaunch(spawn, rotation);
    SpawnParticle(D3DXVECTOR3(x, y, z), launch);
  }
}

void ParticaleModelEmmiter::SpawnParticle(const D3DXVECTOR3& position,
                                          const ParticleSpawning::Launch& launch) {
  if (!ParticleSpawning::MaySpawn(*this)) {
    // With the timer back at 0, time gathered before the stop is not carried over to when the node
    // becomes active again.
    spawnTimer = 0.0f;
    return;
  }
  ModelParticle* slot = ParticleSpawning::FirstDeadSlot(particles);
  if (slot) ParticleSpawning::Start(*slot, position, launch, spawn);
}

// With a life of 4, age 1 gives 127.5, age 2 the full 255 and age 3 again 127.5. The life must be
// above 0, as half of it is the divisor.
float ParticaleModelEmmiter::AlphaOf(const ModelParticle& particle) {
  const float half = particle.life / 2.0f;
  if (particle.age < half) return 255.0f * particle.age / half;
  return 255.0f * (particle.life - particle.age) / half;
}

void ParticaleModelEmmiter::StepMarker() { marker.Step(*this, false); }

// Shared with the box type, whose Init adds the scale. Release takes the node out of the queue and
// the group with matching arguments.
void ParticaleModelEmmiter::InitEmitter() {
  renderOrder = RenderLevel;
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  marker.Load("arrow.EMD");
  transformDirty = 2;
  NamedGroups::Instance().Add(this, kGroup);
}

// The model's own draw and box are back at its place afterwards: its
// transform is rebuilt there at once.
void ParticaleModelEmmiter::ShowParticles(Model& model) {
  // Saved before the first move, since the loop overwrites the model's own position.
  const D3DXVECTOR3 home(model.x, model.y, model.z);
  bool visited = false;
  for (int i = 0; i < ParticleSpawning::UsableSlots; ++i) {
    const ModelParticle& particle = particles[i];
    if (!particle.alive) continue;
    // Only the position is changed; the model keeps its own rotation and scale, so a particle's
    // size does not show on it.
    model.SetPosition(particle.x, particle.y, particle.z);
    // The update has to come before the draw so that the transform follows the new position. Its
    // time step is 0, so drawing many particles does not add time to the model.
    model.Update(0.0f, SceneManager::UpdateCode);
    model.Render(0.0f, RenderLevel);
    visited = true;
  }
  // With no live particle the model was not moved and needs no rebuild.
  if (!visited) return;
  model.SetPosition(home.x, home.y, home.z);
  model.Update(0.0f, SceneManager::UpdateCode);
}

void ParticaleModelEmmiter::DrawSpheres() const {
  for (int i = 0; i < ParticleSpawning::UsableSlots; ++i) {
    const ModelParticle& particle = particles[i];
    if (!particle.alive) continue;
    // Only the alpha fades; the yellow itself stays at full strength.
    const D3DCOLOR colour = D3DCOLOR_ARGB(ClampedColourByte(AlphaOf(particle)), 0xFF, 0xFF, 0x00);
    g_RenderDevice.DrawSphere(particle.x, particle.y, particle.z, kSphereRadius, colour);
  }
}
