// Node and extension types that exist only for the scene tests: a lamp with a
// parameter of every kind and its own element, a camera controller that does
// not draw in play, and a glow extension allowed on lamps only.
#pragma once

#include <string>
#include <vector>

#include "scene/FileParam.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NodeGfx.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/SceneNode.h"

namespace test {

// What the test types did, in order ("update Lamp1", "glow update Lamp1", ...).
std::vector<std::string>& Events();

class TestLamp : public SceneNode {
 public:
  void LoadProperties(const TiXmlElement* properties) override;
  void SaveProperties(TextFileWriter& writer) override;
  void Update(float dt, int code) override;
  void BeginPlay() override;
  void EndPlay() override;
  NodeTypeDesc* GetDescriptor() override;

  bool flag = false;
  int count = 0;
  float power = 0;
  char label[256] = {};
  float color[4] = {1, 1, 1, 1};
  FileParam texture = {{}, {}, "Images|*.png"};
  int extra = 0;
};

class TestCamera : public SceneNode {
 public:
  void Update(float dt, int code) override;
  NodeTypeDesc* GetDescriptor() override;
};

class TestGlow : public NodeGfx {
 public:
  void Save(TextFileWriter& writer) override;
  void Load(const TiXmlElement* properties) override;
  void AttachTo(SceneNode* node) override { parent = node; }
  void Update(float dt, int code) override;
  void BeginPlay() override;
  void EndPlay() override;
  GfxTypeDesc* GetDescriptor() override;

  float strength = 0;
};

// Registers "TestLamp", "TestCamera" and the extension "TestGlow" in the
// scene's registries, once, and runs the scene's Init.
void RegisterTestTypes();

}  // namespace test
