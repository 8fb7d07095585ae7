/*
 * Varies the mesh emitter in where particles start and in how play begins. The base class's
 * SpawnBurst calls the virtual SpawnParticle, which shifts the position by a random box offset and
 * hands it back to the base for the slot and the launch. The node's scale serves as the box's
 * size, so the gizmo exchange includes it.
 */
#include "nodes/objects/ParticaleModelBoxEmmiter.h"

#include "scene/GizmoExchange.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"

namespace {

class ParticaleModelBoxEmmiterType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "ParticaleModelBoxEmmiter"; }
  const char* GetKind() override { return "GeomObj"; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\ParticaleModelBoxEmmiter_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_ParticaleModelBoxEmmiter"; }
  const char* GetCategory() override { return "Particals"; }
  const char* GetButtonCaption() override { return "EMD Box"; }
  SceneNode* Create() override {
    ParticaleModelBoxEmmiter* node = NewNode<ParticaleModelBoxEmmiter>();
    node->Init();
    return node;
  }
  SceneNode* Clone(SceneNode* source) override {
    // The casts make CopyEmitter assign the whole derived type, not just its base part.
    return ParticaleModelEmmiter::CopyEmitter(static_cast<ParticaleModelBoxEmmiter*>(Create()),
                                              *static_cast<ParticaleModelBoxEmmiter*>(source));
  }
};

ParticaleModelBoxEmmiterType type;

}  // namespace

NodeTypeDesc* ParticaleModelBoxEmmiter::Descriptor() { return &type; }

void ParticaleModelBoxEmmiter::Init() {
  InitEmitter();
  // A new node starts with a box of side 1.
  sx = sy = sz = 1.0f;
}

// Play start applies ActiveOnStartUp only after this, so the node is active
// here only when it was already.
void ParticaleModelBoxEmmiter::BeginPlay() {
  ParticaleModelEmmiter::BeginPlay();
  // The base call comes first because it kills all particles and would wipe out the pre-warm. One
  // Update with 3 seconds then runs the bursts and the movement for that time.
  if (IsActive()) Update(PreWarmSeconds, SceneManager::UpdateCode);
}

void ParticaleModelBoxEmmiter::ApplyGizmo() {
  TakeFromGizmo(*this, GizmoPosition | GizmoRotation | GizmoScaleAxes);
}

void ParticaleModelBoxEmmiter::SyncGizmo() {
  PutIntoGizmo(*this, GizmoPosition | GizmoRotation | GizmoScaleAxes);
}

NodeTypeDesc* ParticaleModelBoxEmmiter::GetDescriptor() { return &type; }

void ParticaleModelBoxEmmiter::SpawnParticle(const D3DXVECTOR3& position,
                                             const ParticleSpawning::Launch& launch) {
  ParticaleModelEmmiter::SpawnParticle(position + ParticleSpawning::BoxOffset(*this), launch);
}

void ParticaleModelBoxEmmiter::StepMarker() { ParticleSpawning::StepBoxMarker(marker, *this); }
