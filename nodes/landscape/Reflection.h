// Puts its node in the group "ReflectedGeometry" while attached, so the water
// nodes draw it mirrored into their reflections. Releasing one takes the node
// out of the group even while another Reflection stays attached to it.
#pragma once

#include "scene/NodeGfx.h"

class Reflection : public NodeGfx {
 public:
  // The type's descriptor, for the registration list.
  static GfxTypeDesc* Descriptor();

  void AttachTo(SceneNode* node) override;
  void SyncGizmo() override;
  void OpenPanel(int show) override;
  void Release() override;
  GfxTypeDesc* GetDescriptor() override;
};
