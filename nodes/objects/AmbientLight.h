// The frame's ambient colour.
#pragma once

#include "nodes/objects/LightNode.h"

class AmbientLight : public LightNode {
 public:
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  NodeTypeDesc* GetDescriptor() override;

 protected:
  void HandOverLight() override;
};
