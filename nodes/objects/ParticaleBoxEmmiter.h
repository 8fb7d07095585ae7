// The sprite emitter whose particles start at random points of an
// axis-aligned box the size of the node's scale, centred on the node (the
// node's rotation turns their directions, not the box).
#pragma once

#include "nodes/objects/ParticaleEmmiter.h"

class ParticaleBoxEmmiter : public ParticaleEmmiter {
 public:
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  // The box's size follows the gizmo's three axes apart.
  void ApplyGizmo() override;
  void SyncGizmo() override;
  NodeTypeDesc* GetDescriptor() override;
  void SpawnParticle(const D3DXVECTOR3& position, const ParticleSpawning::Launch& launch) override;

 protected:
  // The marker at height 1; the node's box is the spawn box.
  void StepMarker() override;
};
