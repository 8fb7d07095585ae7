// Textured sprite particles thrown from the node's position into a cone
// about its +Y axis: straight flights bent by gravity, growing from an
// initial to a final size, fading in and out over their life and spinning,
// drawn as camera-facing quads by the effect "Particals" in one draw per
// pass at level 12. Power and colour take the ramp commands. Outside play
// the emitter runs all the time; in play it spawns only while active.
#pragma once

#include "engine/render/Color4.h"
#include "engine/render/ParticleVertex.h"
#include "engine/render/TextureHandle.h"
#include "nodes/objects/Particle.h"
#include "nodes/objects/ParticleSpawning.h"
#include "scene/FileParam.h"
#include "scene/MarkerMesh.h"
#include "scene/NodeRamps.h"
#include "scene/SceneNode.h"

class ParticaleEmmiter : public SceneNode {
 public:
  static const int RenderLevel = 12;
  static const int VerticesPerParticle = 6;
  // The most vertices the buffer holds: room for every usable slot.
  static const int VertexCount = ParticleSpawning::UsableSlots * VerticesPerParticle;
  // The buffer grows in steps of this many particles to the most that were
  // alive at once, so an emitter holds the memory of what it shows.
  static const int RoomStep = 32;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void ApplyProperties() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // Shows or hides the type's panel; its values sit in the parameter rollouts.
  void OpenPanel(int show) override;
  void BeginPlay() override;
  void EndPlay() override;
  void HandleCommand(const char* command, int argCount, const CommandArg* args) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // Writes six vertices of every live particle not at view depth exactly 0
  // into the locked buffer and counts them in `drawn`, the buffer first
  // grown for the live particles as far as the scene's bound on sprite
  // vertices allows (particles past the room are not drawn).
  virtual void FillVertices();
  // The drawn particles through "Particals": nothing when none were drawn.
  virtual void DrawParticles(bool fog, float fogDistance, float fogBegin);
  // The particle in the first dead slot the buffer has room for, the room
  // grown when all are alive (none free: dropped), unless the scene plays
  // and the node is inactive, which stops the spawn timer.
  virtual void SpawnParticle(const D3DXVECTOR3& position, const ParticleSpawning::Launch& launch);
  virtual void AdvanceParticles(float t);

  // The six vertices of one particle, written at `out`, for the view's depth
  // test done by the caller.
  void WriteParticle(const Particle& particle, ParticleVertex* out) const;
  // Alpha 0..255 over the particle's age: up over the first WhenBlend / 2 of
  // its life, down over the last, times Power.
  float AlphaOf(const Particle& particle) const;
  // The colour bytes, kept to 0..255: with "UseAlpha" the colour itself,
  // otherwise the colour times the alpha; the alpha in both.
  D3DCOLOR ColourOf(float alpha) const;
  void SpawnBurst();

  // The source copied into the new node, the particles in flight included;
  // the copy keeps its own vertex buffer.
  template <class Emitter>
  static Emitter* CopyEmitter(Emitter* created, const Emitter& source) {
    const int ownBuffer = created->vertexBuffer;
    const int ownRoom = created->bufferRoom;
    *created = source;
    created->vertexBuffer = ownBuffer;
    created->bufferRoom = ownRoom;
    return created;
  }

  FileParam TexName = {"particle.jpg", "Data/Textures/", "*.*"};
  Color4 Color;
  float Power = 1.0f;
  bool UseAlpha = false;
  bool UseFog = false;
  float fog_distance = 50.0f;
  float fog_begin = 25.0f;
  SpawnSettings spawn;
  float WhenBlend = 1.0f;
  float MinRotSpeed = 0.0f;
  float MaxRotSpeed = 0.0f;
  float spawnTimer = 0.0f;
  float runningTime = 0.0f;
  Particle particles[ParticleSpawning::SlotCount];
  int vertexBuffer = -1;
  // The particles the vertex buffer has room for.
  int bufferRoom = 0;
  int drawn = 0;
  TextureHandle texture;
  MarkerMesh marker;
  NodeRamps ramps{NodeRamps::RateDistanceOverTime, true};

 protected:
  // The marker step of Update.
  virtual void StepMarker();
  void InitEmitter();

 private:
  // The buffer's room, grown toward `particles` (in steps, at most the
  // usable slots) with vertices taken from the scene's budget.
  int MakeRoom(int particles);
  // The first dead slot within the room, the room grown when there is none;
  // null when the usable slots or the scene's bound are used up.
  Particle* FreeSlot();
  // No room and none to be had: the emitter neither spawns, moves nor draws
  // its particles until the scene's sprite buffers free some.
  bool IsPastSpriteBound() const;
  int LiveParticles() const;
};
