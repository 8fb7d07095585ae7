/*
 * Emits particles from a box around the node: the spawn position is shifted by an offset computed
 * from the node, then passed to the base emitter. One file-wide type object describes the node to
 * the editor, creates and clones it, and is returned by both descriptor methods.
 */
#include "nodes/objects/ParticaleBoxEmmiter.h"

#include "nodes/objects/ParticaleEmmiterParamTable.h"
#include "scene/GizmoExchange.h"
#include "scene/NodeTypeDesc.h"

namespace {

class ParticaleBoxEmmiterType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "ParticaleBoxEmmiter"; }
  const char* GetKind() override { return "GeomObj"; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\ParticaleBoxEmmiter_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_ParticaleBoxEmmiter"; }
  const char* GetCategory() override { return "Particals"; }
  const char* GetButtonCaption() override { return "Box"; }
  SceneNode* Create() override {
    ParticaleBoxEmmiter* node = NewNode<ParticaleBoxEmmiter>();
    node->Init();
    return node;
  }
  // Create has already run Init, so CopyEmitter fills a complete emitter. The cast is unchecked:
  // source must be a ParticaleBoxEmmiter.
  SceneNode* Clone(SceneNode* source) override {
    return ParticaleEmmiter::CopyEmitter(static_cast<ParticaleBoxEmmiter*>(Create()),
                                         *static_cast<ParticaleBoxEmmiter*>(source));
  }
  ParamTable* GetParamTable() override { return &table; }

  ParticaleEmmiterParamTable table;
};

ParticaleBoxEmmiterType type;

}  // namespace

NodeTypeDesc* ParticaleBoxEmmiter::Descriptor() { return &type; }

void ParticaleBoxEmmiter::Init() {
  InitEmitter();
  // Set after InitEmitter, so these scales are the ones that stay.
  sx = sy = sz = 1.0f;
}

void ParticaleBoxEmmiter::ApplyGizmo() {
  // Takes the same three parts that SyncGizmo puts in, so the scale of each axis survives the
  // round trip.
  TakeFromGizmo(*this, GizmoPosition | GizmoRotation | GizmoScaleAxes);
}

void ParticaleBoxEmmiter::SyncGizmo() { PutIntoGizmo(*this, GizmoPosition | GizmoRotation | GizmoScaleAxes); }

NodeTypeDesc* ParticaleBoxEmmiter::GetDescriptor() { return &type; }

void ParticaleBoxEmmiter::SpawnParticle(const D3DXVECTOR3& position, const ParticleSpawning::Launch& launch) {
  // The base class is named explicitly, as a plain call would come back to this override. The
  // launch goes through unchanged.
  ParticaleEmmiter::SpawnParticle(position + ParticleSpawning::BoxOffset(*this), launch);
}

void ParticaleBoxEmmiter::StepMarker() { ParticleSpawning::StepBoxMarker(marker, *this); }
