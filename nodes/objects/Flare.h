// A lens flare at its own place in the scene: a bright lamp whose corona and
// chain fade as scene geometry hides a small sphere around it.
#pragma once

#include "nodes/objects/LensFlare.h"

class Flare : public LensFlare {
 public:
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  NodeTypeDesc* GetDescriptor() override;

 protected:
  void GetSource(D3DXVECTOR3& source, D3DXMATRIX& toView, D3DXMATRIX& toClip) const override;
  D3DXVECTOR3 OcclusionMeshPosition(const D3DXVECTOR3& source) const override { return source; }
  float OcclusionMeshHeight() const override { return 1.1f; }
  int GizmoParts() const override;
};
