// The full-screen glow: declares the post-effect chain "Glow", which every
// Glow node shares, pushes its values into the chain every frame and, while
// the scene plays, switches the chain with its activity. Draws nothing.
#pragma once

#include "scene/NodeRamps.h"
#include "scene/SceneNode.h"

class Glow : public SceneNode {
 public:
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void Update(float dt, int code) override;
  void SetActive(bool active) override;
  // Shows or hides the type's panel; its values sit in the parameter rollouts.
  void OpenPanel(int show) override;
  void BeginPlay() override;
  void EndPlay() override;
  void HandleCommand(const char* command, int argCount, const CommandArg* args) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;

  float Luminance = 0.08f;
  float WhiteCutoff = 0.4f;
  float power = 0.25f;
  NodeRamps ramps{NodeRamps::RateDistanceOverTime, false};
};
