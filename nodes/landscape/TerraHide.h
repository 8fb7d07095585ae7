// Keeps its terrain out of the render queue's drawing while attached, through
// the node's hidden flag; the terrain's extensions still draw.
#pragma once

#include "scene/NodeGfx.h"

class TerraHide : public NodeGfx {
 public:
  // The type's descriptor, for the registration list.
  static GfxTypeDesc* Descriptor();

  void AttachTo(SceneNode* node) override;
  void OpenPanel(int show) override;
  void Release() override;
  GfxTypeDesc* GetDescriptor() override;
};
