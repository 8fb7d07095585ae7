// An endless-looking flat sea at height 0: a 5 x 5-vertex patch 7680 units
// wide that follows the eye in steps of 512 units. With vertex shader 2.0 it
// is shaded by the effect "FlatOcean" from its own animated normal map, the
// cube map and its reflection of "ReflectedGeometry"; without, it shows
// "Water.ifl" through the fixed-function stages. The node's own transform is
// not used.
#pragma once

#include <memory>

#include "engine/render/Color4.h"
#include "engine/render/TextureHandle.h"
#include "nodes/landscape/NormalMapGen.h"
#include "nodes/landscape/WaterReflection.h"
#include "scene/FileParam.h"
#include "scene/SceneNode.h"

class FlatOcean : public SceneNode {
 public:
  static const int RenderLevel = 11;
  static constexpr int PatchVertices = 25;
  static constexpr int PatchTriangles = 32;
  static constexpr int PatchIndices = 96;
  static constexpr float SnapStep = 512.0f;
  static constexpr float PatchOffset = 3584.0f;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void ApplyProperties() override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  // Its values are all in the parameter rollouts.
  void OpenPanel(int show) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // The 25 vertices, for the capability the device answers.
  virtual void FillVertices();
  virtual void RenderReflection();

  // trunc(eye / 512) x 512 - 3584: where the patch starts along one axis.
  static float PatchCorner(float eye);
  // The parameters, the picture handles and counts of the source; the node
  // keeps its own generator, buffers and reflection target.
  void CopyFrom(const FlatOcean& source);

  FileParam Cubemap = {{}, {}, "*.*"};
  Color4 Water_color = Color4(0.07f, 0.57f, 0.86f, 1.0f);
  bool Transparency = false;
  float Power = 1.0f;
  float freshnelK = 1.0f;
  float bump_scale = 1.0f;
  float bump_speed = 1.27f;
  float Falloff = 0.607f;
  int Octaves = 8;
  std::unique_ptr<NormalMapGen> generator;
  TextureHandle baseTexture;
  TextureHandle fresnelTexture;
  TextureHandle cubeMap;
  WaterReflection reflection;
  int primitiveCount = PatchTriangles;
  int vertexCount = PatchVertices;
  int vertexBuffer = -1;
  int indexBuffer = -1;

 private:
  void RenderShaded();
  void RenderFixedFunction();
  D3DXMATRIX PatchPlace() const;
};
