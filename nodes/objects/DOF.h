// The full-screen depth of field: declares the post-effect chain "DOF",
// which every DOF node shares, and from its render entry, before the scene
// geometry, pushes its power into the chain and publishes its focal planes.
// While the scene plays the chain follows the node's activity.
#pragma once

#include "scene/NodeRamps.h"
#include "scene/SceneNode.h"

class DOF : public SceneNode {
 public:
  static const int RenderLevel = -14;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void SetActive(bool active) override;
  // Shows or hides the type's panel; its values sit in the parameter rollouts.
  void OpenPanel(int show) override;
  void BeginPlay() override;
  void EndPlay() override;
  void HandleCommand(const char* command, int argCount, const CommandArg* args) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // The render entry: the power ramp while the scene plays, then the power
  // and the focal planes handed on.
  void PreRender(float dt, int level);

  float power = 1.0f;
  float FrontFocal = 0.5f;
  float FarFocal = 50.0f;
  NodeRamps ramps{NodeRamps::RateDistanceOverTime, false};

 private:
  static void PreRenderEntry(SceneNode* node, float dt, int order);
};
