// A directional light along the node's -Z axis.
#pragma once

#include "nodes/objects/LightNode.h"

class DirectionLight : public LightNode {
 public:
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  NodeTypeDesc* GetDescriptor() override;

  float power = 1.0f;

 protected:
  void HandOverLight() override;
  bool TakesRotation() const override { return true; }
};
