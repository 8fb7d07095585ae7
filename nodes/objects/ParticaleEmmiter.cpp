/*
 * Throws textured quads and draws them from a vertex buffer that grows on demand. Update steps the
 * marker, lets RunBursts call SpawnBurst and AdvanceParticles, then steps the ramps; Render
 * refills the buffer from the live slots and draws it. Both halves share `particles` and
 * bufferRoom: a new particle takes only a slot below bufferRoom, and the vertices behind that room
 * come from a budget shared by the scene. FillVertices has to run before DrawParticles, because it
 * sets the count `drawn` that the draw relies on.
 */
#include "nodes/objects/ParticaleEmmiter.h"

#include <algorithm>

#include "engine/assets/EffectManager.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "nodes/objects/ParticaleEmmiterParamTable.h"
#include "scene/GizmoExchange.h"
#include "scene/NamedGroups.h"
#include "scene/NodeElements.h"
#include "scene/NodeTypeDesc.h"
#include "scene/RenderQueue.h"
#include "scene/SceneBudget.h"

namespace {

const char kGroup[] = "ParticaleEmmiter";

// The two triangles of a particle's square: corners at +-1 and their uv.
struct Corner {
  float x, y, u, v;
};
// Both triangles wind the same way and share the diagonal from (-1, 1) to (1, -1). The v
// coordinate runs against y, so the upper corners at y = 1 take v = 0.
const Corner kQuadTemplate[ParticaleEmmiter::VerticesPerParticle] = {
    {-1, -1, 0, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, 1, 0, 0}};

class ParticaleEmmiterType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "ParticaleEmmiter"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\ParticaleEmmiter_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_ParticaleEmmiter"; }
  const char* GetCategory() override { return "Particals"; }
  const char* GetButtonCaption() override { return "Point"; }
  SceneNode* Create() override {
    ParticaleEmmiter* node = NewNode<ParticaleEmmiter>();
    node->Init();
    return node;
  }
  // Create has already run Init, so the copy is in the render queue and the group before its
  // fields are overwritten. It arrives with live particles but no buffer room, which the next
  // FillVertices makes.
  SceneNode* Clone(SceneNode* source) override {
    return ParticaleEmmiter::CopyEmitter(static_cast<ParticaleEmmiter*>(Create()),
                                         *static_cast<ParticaleEmmiter*>(source));
  }
  ParamTable* GetParamTable() override { return &table; }

  ParticaleEmmiterParamTable table;
};

ParticaleEmmiterType type;

}  // namespace

NodeTypeDesc* ParticaleEmmiter::Descriptor() { return &type; }

void ParticaleEmmiter::Init() { InitEmitter(); }

// DrawParticles binds the handle, not the name, so a changed TexName shows only once this has run.
void ParticaleEmmiter::ApplyProperties() {
  texture = g_TextureManager.Load(TexName.fileName, TexName.folder, true);
}

void ParticaleEmmiter::SaveProperties(TextFileWriter& writer) { WriteRotationElements(writer, 5, rotation); }

void ParticaleEmmiter::LoadProperties(const TiXmlElement* properties) {
  if (properties) ReadRotationElements(properties, rotation);
}

void ParticaleEmmiter::Render(float dt, int level) {
  ParticleSpawning::DrawEditorHelpers(marker, *this, spawn);
  FillVertices();
  DrawParticles(UseFog, fog_distance, fog_begin);
}

// The marker, the clock and the ramps go on even when the emitter is held at the vertex bound;
// only spawning and movement stop, so its particles do not age meanwhile.
void ParticaleEmmiter::Update(float dt, int code) {
  runningTime += dt;
  StepMarker();
  if (!IsPastSpriteBound()) {
    ParticleSpawning::RunBursts(
        spawnTimer, dt, spawn.TimeToSpawn, [this] { SpawnBurst(); },
        [this](float t) { AdvanceParticles(t); });
  }
  ramps.Step(dt, Power, &Color.r);
}

void ParticaleEmmiter::ApplyGizmo() { TakeFromGizmo(*this, GizmoPosition | GizmoRotation); }

void ParticaleEmmiter::SyncGizmo() { PutIntoGizmo(*this, GizmoPosition | GizmoRotation); }

void ParticaleEmmiter::OpenPanel(int show) {
  g_GuiRoot.SetVisibleById(GetDescriptor()->GetDialogId(), show != 0);
}

// Particles thrown while editing are dropped, so play does not begin with them in the air.
void ParticaleEmmiter::BeginPlay() {
  ParticleSpawning::KillAll(particles);
  ramps.BeginPlay(Power, &Color.r);
}

void ParticaleEmmiter::EndPlay() {
  ParticleSpawning::KillAll(particles);
  ramps.EndPlay(Power, &Color.r);
}

// The ramps get the first look at a command; one they do not take goes on to SceneNode, and a null
// command is ignored.
void ParticaleEmmiter::HandleCommand(const char* command, int argCount, const CommandArg* args) {
  if (!command) return;
  if (ramps.HandleCommand(command, argCount, args, Power, &Color.r)) return;
  SceneNode::HandleCommand(command, argCount, args);
}

// The queue and group entries are removed with the same arguments InitEmitter added them with. The
// budget gets its vertices back before bufferRoom is cleared, since the amount is worked out from
// it; once it is 0, a second call would give back none.
void ParticaleEmmiter::Release() {
  RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr);
  NamedGroups::Instance().Remove(this, kGroup);
  SceneBudget::SpriteVertices().Give(static_cast<size_t>(bufferRoom) * VerticesPerParticle);
  g_BufferManager.ReleaseVertexBuffer(vertexBuffer);
  vertexBuffer = -1;
  bufferRoom = 0;
}

NodeTypeDesc* ParticaleEmmiter::GetDescriptor() { return &type; }

void ParticaleEmmiter::FillVertices() {
  // Reset before the early returns, so that each of them leaves DrawParticles with nothing to draw
  // instead of the last frame's count.
  drawn = 0;
  if (IsPastSpriteBound()) return;
  const int room = MakeRoom(LiveParticles());
  if (room == 0) return;
  ParticleVertex* out = static_cast<ParticleVertex*>(g_BufferManager.LockVertexBuffer(vertexBuffer));
  if (!out) return;
  D3DXMATRIX view;
  g_RenderDevice.GetViewMatrix(view);
  // All usable slots are searched, not just those below the room, as a copied emitter can have
  // live particles above it. The vertices are packed by `drawn`, so dead slots leave no gaps in
  // the buffer.
  for (int i = 0; i < ParticleSpawning::UsableSlots && drawn < room; ++i) {
    Particle& particle = particles[i];
    if (!particle.alive) continue;
    // This is the z of the particle in view space: its position times the third column of the view
    // matrix. Particles behind the camera pass the test too.
    const float depth = particle.x * view._13 + particle.y * view._23 + particle.z * view._33 + view._43;
    if (depth == 0.0f) continue;
    // WriteParticle reads the size, so it is set first. From 1 to 3 with age 1 of a life of 4 it
    // is 1 + 2 * 1 / 4 = 1.5.
    particle.size = spawn.InitSize + (spawn.FinalSize - spawn.InitSize) * particle.age / particle.life;
    WriteParticle(particle, out + drawn * VerticesPerParticle);
    ++drawn;
  }
  g_BufferManager.UnlockVertexBuffer(vertexBuffer);
}

void ParticaleEmmiter::DrawParticles(bool fog, float fogDistance, float fogBegin) {
  if (drawn == 0) return;
  g_BufferManager.SetVertexBuffer(0, vertexBuffer);
  g_TextureManager.SetTexture(0, texture);
  const EffectHandle effect = g_EffectManager.Find("Particals");
  D3DXMATRIX view, facing;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetInverseViewMatrix(facing);
  // The inverse view matrix carries the camera's position in its last row. Clearing it leaves the
  // rotation alone, which turns the corners to the camera without moving them.
  facing._41 = facing._42 = facing._43 = 0.0f;
  g_EffectManager.SetMatrix(effect, "matWorldViewProj", g_RenderDevice.GetWorldViewProjection());
  g_EffectManager.SetMatrix(effect, "mRot", facing);
  g_EffectManager.SetMatrix(effect, "mView", view);
  g_EffectManager.SetFloat(effect, "fTime", runningTime);
  g_EffectManager.SetFloat(effect, "fog_dist", fogDistance);
  g_EffectManager.SetFloat(effect, "fog_begin", fogBegin);
  const char* technique = fog ? (UseAlpha ? "ParticaleAlphaFogged" : "ParticaleBlendFogged")
                              : (UseAlpha ? "ParticaleAlpha" : "ParticaleBlend");
  // Two triangles for each particle, matching its six vertices in the list.
  g_EffectManager.DrawPasses(effect, technique, D3DPT_TRIANGLELIST, static_cast<UINT>(drawn) * 2);
}

void ParticaleEmmiter::SpawnParticle(const D3DXVECTOR3& position, const ParticleSpawning::Launch& launch) {
  if (!ParticleSpawning::MaySpawn(*this)) {
    spawnTimer = 0.0f;
    return;
  }
  // This may enlarge the vertex buffer, so it comes after the check that spawning is allowed.
  Particle* slot = FreeSlot();
  if (!slot) return;
  ParticleSpawning::Start(*slot, position, launch, spawn);
  // The rotation limits belong to the emitter and not to `spawn`, so Start cannot set this. A
  // random value of 0.25 between speeds 2 and 6 gives 3.
  slot->rotationSpeed = MinRotSpeed + ParticleSpawning::RandomUnit() * (MaxRotSpeed - MinRotSpeed);
}

void ParticaleEmmiter::AdvanceParticles(float t) { ParticleSpawning::Advance(particles, t, spawn.Gravity); }

// The six vertices repeat the particle's centre, colour, spin and half size and differ only in
// corner and uv. The corners span 2 units, from -1 to 1, so half the size is the scale that fits
// them.
void ParticaleEmmiter::WriteParticle(const Particle& particle, ParticleVertex* out) const {
  const D3DCOLOR colour = ColourOf(AlphaOf(particle));
  for (int i = 0; i < VerticesPerParticle; ++i) {
    const Corner& corner = kQuadTemplate[i];
    out[i] = {corner.x,
              corner.y,
              0.0f,
              particle.x,
              particle.y,
              particle.z,
              colour,
              corner.u,
              corner.v,
              particle.rotationSpeed,
              particle.size * 0.5f};
  }
}

// With WhenBlend 0.5 and a life of 4 the ramp lasts 1: age 0.5 gives 127.5, ages 1 to 3 give 255
// and age 3.5 gives 127.5 again, before Power. With WhenBlend 0 neither branch is taken within the
// life, so the zero ramp is not divided by. A Power above 1 can lift the result over 255; ColourOf
// clamps it.
float ParticaleEmmiter::AlphaOf(const Particle& particle) const {
  const float ramp = particle.life * WhenBlend * 0.5f;
  float alpha = 255.0f;
  if (particle.age < ramp) {
    alpha = 255.0f * particle.age / ramp;
  } else if (particle.age > particle.life * (1.0f - WhenBlend * 0.5f)) {
    alpha = 255.0f * (particle.life - particle.age) / ramp;
  }
  return alpha * Power;
}

// Without UseAlpha a particle fades by darkening: red 0.5 at alpha 127.5 becomes 63.75, where with
// UseAlpha it stays at 127.5 and only the alpha byte falls.
D3DCOLOR ParticaleEmmiter::ColourOf(float alpha) const {
  const float scale = UseAlpha ? 255.0f : alpha;
  return D3DCOLOR_ARGB(ClampedColourByte(alpha), ClampedColourByte(Color.r * scale),
                       ClampedColourByte(Color.g * scale), ClampedColourByte(Color.b * scale));
}

void ParticaleEmmiter::SpawnBurst() {
  const int count = ParticleSpawning::BurstSize(spawn.NumPerSpawn);
  // Once no slot is free the rest of the burst would be dropped.
  for (int i = 0; i < count && FreeSlot(); ++i) {
    // Each particle draws its own launch, so a burst spreads over the cone. SpawnParticle is
    // virtual, which lets the box type move the start position.
    const ParticleSpawning::Launch launch = ParticleSpawning::DrawLaunch(spawn, rotation);
    SpawnParticle(D3DXVECTOR3(x, y, z), launch);
  }
}

void ParticaleEmmiter::StepMarker() { marker.Step(*this, false); }

// Returns the room there is afterwards, which may be less than asked for; callers must compare it
// and not assume success. The room does not shrink here.
int ParticaleEmmiter::MakeRoom(int particles) {
  if (particles <= bufferRoom) return bufferRoom;
  // Rounded up to a whole step: 1 asks for 32 and 33 for 64, but not beyond the usable slots.
  const int wanted =
      std::min((particles + RoomStep - 1) / RoomStep * RoomStep, ParticleSpawning::UsableSlots);
  SceneBudget& budget = SceneBudget::SpriteVertices();
  // The budget may grant less than requested. Vertices that do not make up a whole particle go
  // straight back: of 100 granted, 4 are returned and 16 particles gain room. A grant below 6 is
  // returned entirely by the same line, so the early return keeps nothing.
  const size_t taken = budget.Take(static_cast<size_t>(wanted - bufferRoom) * VerticesPerParticle);
  budget.Give(taken % VerticesPerParticle);
  if (taken < VerticesPerParticle) return bufferRoom;
  bufferRoom += static_cast<int>(taken / VerticesPerParticle);
  // The size passed is the whole new room, not just the added part.
  g_BufferManager.CreateVertexBuffer(vertexBuffer, g_BufferManager.particleVertexFormat,
                                     bufferRoom * VerticesPerParticle);
  return bufferRoom;
}

// With 32 slots of room all alive, this asks for 33, gets up to 64 and then finds slot 32. The
// second search runs only if the room really grew.
Particle* ParticaleEmmiter::FreeSlot() {
  Particle* slot = ParticleSpawning::FirstDeadSlot(particles, bufferRoom);
  if (slot || bufferRoom >= ParticleSpawning::UsableSlots) return slot;
  const int room = bufferRoom;
  return MakeRoom(room + 1) > room ? ParticleSpawning::FirstDeadSlot(particles, bufferRoom) : nullptr;
}

// An emitter that already has room is not held back by an empty budget; it goes on with the slots
// it has.
bool ParticaleEmmiter::IsPastSpriteBound() const {
  return bufferRoom == 0 && SceneBudget::SpriteVertices().Available() < VerticesPerParticle;
}

int ParticaleEmmiter::LiveParticles() const {
  int live = 0;
  for (int i = 0; i < ParticleSpawning::UsableSlots; ++i) live += particles[i].alive ? 1 : 0;
  return live;
}

// Everything registered here has to be undone in Release, as the queue and the group are handed
// this node's pointer.
void ParticaleEmmiter::InitEmitter() {
  renderOrder = RenderLevel;
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  marker.Load("arrow.EMD");
  transformDirty = 2;
  NamedGroups::Instance().Add(this, kGroup);
  texture = g_TextureManager.Load(TexName.fileName, TexName.folder, true);
}
