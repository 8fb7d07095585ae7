// Mesh particles thrown from the node's position into a cone about its +Y
// axis, as the sprite emitters throw theirs: every live particle is shown by
// the scene's Model named "ModelName" (letter case counts), moved to the
// particle, updated and drawn, then put back; without one each particle is a
// small yellow sphere fading in and out. Draws at level 12; takes no ramp
// commands.
#pragma once

#include "nodes/objects/ModelParticle.h"
#include "nodes/objects/ParticleSpawning.h"
#include "scene/MarkerMesh.h"
#include "scene/SceneNode.h"

class Model;

class ParticaleModelEmmiter : public SceneNode {
 public:
  static const int RenderLevel = 12;
  static constexpr int NameSize = 128;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // The sliders set the spawn values (the cone and life limits never cross);
  // the model list sets "ModelName".
  void OnPanelEvent() override;
  // Shown, the sliders take their ranges and values and the list offers
  // the scene's models.
  void OpenPanel(int show) override;
  // Every slider shows its value.
  void ReadPanel() override;
  void BeginPlay() override;
  void EndPlay() override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;

  // The first member of the group "Model" named exactly "ModelName", or null.
  Model* FindModel() const;
  void SpawnBurst();
  // Into the first dead usable slot (none free: dropped), unless the scene
  // plays and the node is inactive, which stops the spawn timer.
  virtual void SpawnParticle(const D3DXVECTOR3& position, const ParticleSpawning::Launch& launch);
  // Alpha 0..255: up over the first half of the life, down over the second.
  static float AlphaOf(const ModelParticle& particle);

  // The source copied into the new node, the particles in flight included.
  template <class Emitter>
  static Emitter* CopyEmitter(Emitter* created, const Emitter& source) {
    *created = source;
    return created;
  }

  SpawnSettings spawn;
  float spawnTimer = 0.0f;
  char ModelName[NameSize] = {};
  ModelParticle particles[ParticleSpawning::SlotCount];
  MarkerMesh marker;

 protected:
  virtual void StepMarker();
  // What the ids of the type's panel begin with.
  virtual const char* PanelPrefix() const { return "IDPRMD"; }
  void InitEmitter();

 private:
  void ShowParticles(Model& model);
  void FillModelList();
  void DrawSpheres() const;
};
