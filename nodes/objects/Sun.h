// The sun: a lens flare infinitely far away along the node's +Y axis, placed
// 350 units from the eye so that it keeps its place in the sky as the eye
// moves, its chain's strength a parameter of its own.
#pragma once

#include "nodes/objects/LensFlare.h"

class Sun : public LensFlare {
 public:
  static constexpr float Distance = 350.0f;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  NodeTypeDesc* GetDescriptor() override;

  // Kept in the file; nothing draws with them.
  float R = 0.2f, G = 0.2f, B = 0.2f;

 protected:
  void GetSource(D3DXVECTOR3& source, D3DXMATRIX& toView, D3DXMATRIX& toClip) const override;
  D3DXVECTOR3 OcclusionMeshPosition(const D3DXVECTOR3& source) const override;
  float OcclusionMeshHeight() const override { return 25.0f; }
  int GizmoParts() const override;
};
