// A copy of the terrain's triangles, textured over the whole grid with the
// second of two render targets, drawn at level 1 after the terrain. Nothing
// draws into the targets: they are cleared once to transparent black and the
// mesh is blended by its picture's alpha, so it shows nothing whatever
// states earlier nodes left.
#pragma once

#include "engine/render/TextureHandle.h"
#include "scene/NodeGfx.h"

class GlobalShadow : public NodeGfx {
 public:
  static constexpr int RenderLevel = 1;
  static constexpr int TargetSize = 1024;

  // The type's descriptor, for the registration list.
  static GfxTypeDesc* Descriptor();

  void AttachTo(SceneNode* node) override;
  void Render(float dt, int level) override;
  void SyncGizmo() override;
  void OpenPanel(int show) override;
  void Release() override;
  GfxTypeDesc* GetDescriptor() override;

  // The mesh from the terrain's grid as it is now.
  void BuildMesh();

  int firstSize = 0;
  int secondSize = 0;
  TextureHandle depth;
  TextureHandle firstTarget;
  int triangleCount = 0;
  int vertexBuffer = -1;
  TextureHandle secondTarget;
};
