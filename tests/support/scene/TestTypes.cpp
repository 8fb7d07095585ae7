/*
 * Implements scene types whose update and play hooks append to one shared event log, so that a
 * test can read which of them ran and in what order. Three descriptors at file scope create the
 * instances, and each instance returns its own from GetDescriptor. RegisterTestTypes hands the
 * registries their addresses, which stay valid because the objects are static. A lamp's values
 * travel in two ways: through its parameter table, and through an element it reads and writes
 * itself.
 */
#include "tests/support/scene/TestTypes.h"

#include <tinyxml.h>

#include "engine/files/XmlValues.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"

namespace test {

// Nothing here empties the log. It is handed out by reference, so a test that wants just its own
// events can clear it first.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

namespace {

class LampTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamBool, "flag", "Main");
    AddParam(ParamInt, "count", "Main");
    AddParam(ParamFloat, "power", "Main");
    AddParam(ParamString, "label", "Text");
    AddParam(ParamColor, "color", "Text");
    AddParam(ParamFile, "texture", "Text");
  }
  // Binding goes by position: the counter runs through the calls, so they must keep the order of
  // Declare. With two lines swapped, "flag" would be tied to the field of "count".
  void Bind(int& counter) override {
    TestLamp* lamp = static_cast<TestLamp*>(GetOwner());
    BindNext(counter, &lamp->flag);
    BindNext(counter, &lamp->count);
    BindNext(counter, &lamp->power);
    BindNext(counter, lamp->label);
    BindNext(counter, lamp->color);
    BindNext(counter, &lamp->texture);
  }
};

class LampType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "TestLamp"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasRotation() override { return true; }
  SceneNode* Create() override {
    TestLamp* lamp = NewNode<TestLamp>();
    lamp->Init();
    return lamp;
  }
  // The source is assigned over a node that Create has already initialised, so its values replace
  // those set by Init wherever the assignment reaches.
  SceneNode* Clone(SceneNode* source) override {
    TestLamp* lamp = static_cast<TestLamp*>(Create());
    *lamp = *static_cast<TestLamp*>(source);
    return lamp;
  }
  ParamTable* GetParamTable() override { return &table; }
  // Lamps share this one table; Bind ties it to the fields of its current owner.
  LampTable table;
};

class CameraType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "TestCamera"; }
  const char* GetKind() override { return "SceneController"; }
  bool DrawsInPlay() override { return false; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  SceneNode* Create() override {
    TestCamera* camera = NewNode<TestCamera>();
    camera->Init();
    return camera;
  }
};

class GlowType : public GfxTypeDesc {
 public:
  GlowType() { AddParent("TestLamp"); }
  const char* GetKey() override { return "TestGlow"; }
  NodeGfx* Create() override { return NewGfx<TestGlow>(); }
};

LampType lampType;
CameraType cameraType;
GlowType glowType;

}  // namespace

// "Extra" is not declared in LampTable, so this pair of methods is what carries it through a file.
void TestLamp::LoadProperties(const TiXmlElement* properties) {
  ReadIntProperty(properties, "Extra", &extra);
}

void TestLamp::SaveProperties(TextFileWriter& writer) { WriteIntProperty(writer, 5, "Extra", &extra); }

void TestLamp::Update(float dt, int code) {
  SceneNode::Update(dt, code);
  Events().push_back(std::string("update ") + Name);
}

void TestLamp::BeginPlay() { Events().push_back(std::string("begin ") + Name); }

void TestLamp::EndPlay() { Events().push_back(std::string("end ") + Name); }

NodeTypeDesc* TestLamp::GetDescriptor() { return &lampType; }

// Unlike the lamp's, this update logs without running SceneNode::Update.
void TestCamera::Update(float dt, int code) { Events().push_back(std::string("update ") + Name); }

NodeTypeDesc* TestCamera::GetDescriptor() { return &cameraType; }

void TestGlow::Save(TextFileWriter& writer) { WriteFloatProperty(writer, 6, "strength", &strength); }

void TestGlow::Load(const TiXmlElement* properties) { ReadFloatProperty(properties, "strength", &strength); }

// A glow logs under its parent's name, so AttachTo must have given it a node before this or the
// play hooks run.
void TestGlow::Update(float dt, int code) { Events().push_back(std::string("glow update ") + parent->Name); }

void TestGlow::BeginPlay() { Events().push_back(std::string("glow begin ") + parent->Name); }

void TestGlow::EndPlay() { Events().push_back(std::string("glow end ") + parent->Name); }

GfxTypeDesc* TestGlow::GetDescriptor() { return &glowType; }

void RegisterTestTypes() {
  // The initialiser of a local static runs on the first call alone, so repeated calls do not
  // register a type twice. The types are registered before the scene's Init runs.
  static bool registered = [] {
    NodeTypeRegistry::Instance().Register(&lampType);
    NodeTypeRegistry::Instance().Register(&cameraType);
    GfxTypeRegistry::Instance().Register(&glowType);
    SceneManager::Instance().Init();
    return true;
  }();
  (void)registered;
}

}  // namespace test
