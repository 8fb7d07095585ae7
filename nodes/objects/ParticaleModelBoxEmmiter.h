// The mesh particle emitter whose particles start at random points of an
// axis-aligned box the size of the node's scale, centred on the node; active
// when play starts, it begins with three seconds' worth of particles.
#pragma once

#include "nodes/objects/ParticaleModelEmmiter.h"

class ParticaleModelBoxEmmiter : public ParticaleModelEmmiter {
 public:
  static constexpr float PreWarmSeconds = 3.0f;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  // The box's size follows the gizmo's three axes apart.
  void ApplyGizmo() override;
  void SyncGizmo() override;
  void BeginPlay() override;
  NodeTypeDesc* GetDescriptor() override;
  void SpawnParticle(const D3DXVECTOR3& position, const ParticleSpawning::Launch& launch) override;

 protected:
  // The marker at height 1; the node's box is the spawn box.
  void StepMarker() override;
  const char* PanelPrefix() const override { return "IDPRMDB"; }
};
