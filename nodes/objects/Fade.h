// A veil over the whole viewport, drawn after the geometry, flares and
// particles and before the full-screen effects: a colour or an overlay
// picture, blended additively or over the scene, with its power as alpha.
#pragma once

#include "engine/render/Color4.h"
#include "engine/render/TextureHandle.h"
#include "nodes/objects/Back2DQuad.h"
#include "scene/FileParam.h"
#include "scene/NodeRamps.h"
#include "scene/SceneNode.h"

class Fade : public SceneNode {
 public:
  static const int RenderLevel = 22;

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
  // Inverse source alpha over the scene instead of adding to it.
  bool UseAlpha = false;
  float Power = 1.0f;
  TextureHandle picture;
  Back2DQuad quad;
  NodeRamps ramps{NodeRamps::RateDistanceOverTime, false};
};
