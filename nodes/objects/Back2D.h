// A backdrop over the whole viewport, drawn before the scene geometry: a
// picture from the content, or the desktop as it was when the program
// started, tinted and made transparent by its power.
#pragma once

#include "engine/render/Color4.h"
#include "engine/render/TextureHandle.h"
#include "nodes/objects/Back2DQuad.h"
#include "scene/FileParam.h"
#include "scene/NodeRamps.h"
#include "scene/SceneNode.h"

class Back2D : public SceneNode {
 public:
  static const int RenderLevel = -14;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void ApplyProperties() override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  // Shows or hides the type's panel; its values sit in the parameter rollouts.
  void OpenPanel(int show) override;
  void BeginPlay() override;
  void EndPlay() override;
  void HandleCommand(const char* command, int argCount, const CommandArg* args) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;

  FileParam Texture = {{}, {}, "*.*"};
  Color4 color;
  bool UseDesktop = false;
  float Power = 1.0f;
  TextureHandle picture;
  TextureHandle desktop;
  Back2DQuad quad;
  NodeRamps ramps{NodeRamps::RateDistanceOverTime, false};
};
