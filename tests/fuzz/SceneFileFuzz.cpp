// Feeds arbitrary bytes to the scene reader as a scene file, through node and
// extension types with a parameter of every kind; whatever loads must save
// and load again.
#include <tinyxml.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/files/XmlValues.h"
#include "scene/FileParam.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeGfx.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/ParamTable.h"
#include "scene/SceneManager.h"

namespace {

class FuzzNode : public SceneNode {
 public:
  void LoadProperties(const TiXmlElement* properties) override { ReadIntProperty(properties, "own", &own); }
  void SaveProperties(TextFileWriter& writer) override { WriteIntProperty(writer, 5, "own", &own); }
  NodeTypeDesc* GetDescriptor() override;

  bool flag = false;
  int count = 0;
  float power = 0;
  char label[256] = {};
  float color[4] = {};
  FileParam file = {{}, {}, ""};
  int own = 0;
};

class FuzzGfx : public NodeGfx {
 public:
  void AttachTo(SceneNode* node) override { parent = node; }
  void Load(const TiXmlElement* properties) override { ReadStringProperty(properties, "text", text); }
  void Save(TextFileWriter& writer) override { WriteStringProperty(writer, 6, "text", text); }
  GfxTypeDesc* GetDescriptor() override;

  char text[64] = {};
};

class FuzzTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamBool, "flag", "A");
    AddParam(ParamInt, "count", "A");
    AddParam(ParamFloat, "power", "A");
    AddParam(ParamString, "label", "B");
    AddParam(ParamColor, "color", "B");
    AddParam(ParamFile, "file", "B");
  }
  void Bind(int& counter) override {
    FuzzNode* node = static_cast<FuzzNode*>(GetOwner());
    BindNext(counter, &node->flag);
    BindNext(counter, &node->count);
    BindNext(counter, &node->power);
    BindNext(counter, node->label);
    BindNext(counter, node->color);
    BindNext(counter, &node->file);
  }
};

class FuzzNodeType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "FuzzNode"; }
  bool HasRotation() override { return true; }
  SceneNode* Create() override { return NewNode<FuzzNode>(); }
  ParamTable* GetParamTable() override { return &table; }
  FuzzTable table;
};

class FuzzGfxType : public GfxTypeDesc {
 public:
  FuzzGfxType() { AddParent("FuzzNode"); }
  const char* GetKey() override { return "FuzzGfx"; }
  NodeGfx* Create() override { return NewGfx<FuzzGfx>(); }
};

FuzzNodeType nodeType;
FuzzGfxType gfxType;

NodeTypeDesc* FuzzNode::GetDescriptor() { return &nodeType; }
GfxTypeDesc* FuzzGfx::GetDescriptor() { return &gfxType; }

std::string TempPath(const char* name) {
  const char* folder = getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/" + name + std::to_string(getpid()) + ".xml";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    NodeTypeRegistry::Instance().Register(&nodeType);
    GfxTypeRegistry::Instance().Register(&gfxType);
    SceneManager::Instance().Init();
    return true;
  }();
  (void)ready;
  static const std::string input = TempPath("scene-fuzz-in-");
  static const std::string output = TempPath("scene-fuzz-out-");
  FILE* file = fopen(input.c_str(), "wb");
  if (!file) return 0;
  fwrite(data, 1, size, file);
  fclose(file);
  SceneManager& scene = SceneManager::Instance();
  if (scene.LoadScene(input.c_str()) == S_OK) {
    size_t loaded = scene.Objects().size() + scene.Controllers().size();
    if (scene.SaveScene(output.c_str()) != S_OK) abort();
    scene.Clear();
    if (scene.LoadScene(output.c_str()) != S_OK) abort();
    if (scene.Objects().size() + scene.Controllers().size() != loaded) abort();
  }
  scene.Clear();
  return 0;
}
