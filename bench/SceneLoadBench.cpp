// Loading a 1,000-node scene through the registries and parameter tables,
// beside TinyXML's own parse and walk of the same file: every element
// visited and every "val" converted. Prints the ratio of the two.
#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/RatioReporter.h"
#include "engine/files/XmlValues.h"
#include "scene/FileParam.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeGfx.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/ParamTable.h"
#include "scene/SceneManager.h"

namespace {

const int NodeCount = 1000;

class BenchNode : public SceneNode {
 public:
  void LoadProperties(const TiXmlElement* properties) override { ReadIntProperty(properties, "own", &own); }
  void SaveProperties(TextFileWriter& writer) override { WriteIntProperty(writer, 5, "own", &own); }
  NodeTypeDesc* GetDescriptor() override;

  bool flag = true;
  int count = 12;
  float power = 0.75f;
  char label[256] = "a label of the node";
  float color[4] = {0.1f, 0.2f, 0.3f, 1};
  FileParam file = {"texture.png", "\\Data\\Textures\\", ""};
  int own = 3;
};

class BenchGfx : public NodeGfx {
 public:
  void AttachTo(SceneNode* node) override { parent = node; }
  void Load(const TiXmlElement* properties) override { ReadFloatProperty(properties, "amount", &amount); }
  void Save(TextFileWriter& writer) override { WriteFloatProperty(writer, 6, "amount", &amount); }
  GfxTypeDesc* GetDescriptor() override;

  float amount = 0.5f;
};

class BenchTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamBool, "flag", "Main");
    AddParam(ParamInt, "count", "Main");
    AddParam(ParamFloat, "power", "Main");
    AddParam(ParamString, "label", "Main");
    AddParam(ParamColor, "color", "Look");
    AddParam(ParamFile, "file", "Look");
  }
  void Bind(int& counter) override {
    BenchNode* node = static_cast<BenchNode*>(GetOwner());
    BindNext(counter, &node->flag);
    BindNext(counter, &node->count);
    BindNext(counter, &node->power);
    BindNext(counter, node->label);
    BindNext(counter, node->color);
    BindNext(counter, &node->file);
  }
};

class BenchNodeType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "BenchNode"; }
  bool HasRotation() override { return true; }
  SceneNode* Create() override { return NewNode<BenchNode>(); }
  ParamTable* GetParamTable() override { return &table; }
  BenchTable table;
};

class BenchGfxType : public GfxTypeDesc {
 public:
  BenchGfxType() { AddParent("BenchNode"); }
  const char* GetKey() override { return "BenchGfx"; }
  NodeGfx* Create() override { return NewGfx<BenchGfx>(); }
};

BenchNodeType nodeType;
BenchGfxType gfxType;

NodeTypeDesc* BenchNode::GetDescriptor() { return &nodeType; }
GfxTypeDesc* BenchGfx::GetDescriptor() { return &gfxType; }

// Writes the scene once: 1,000 nodes, every tenth with an extension.
const std::string& ScenePath() {
  static const std::string path = [] {
    NodeTypeRegistry::Instance().Register(&nodeType);
    GfxTypeRegistry::Instance().Register(&gfxType);
    SceneManager& scene = SceneManager::Instance();
    scene.Init();
    for (int i = 0; i < NodeCount; ++i) {
      SceneNode* node = nodeType.Create();
      node->SetName(("Node" + std::to_string(i)).c_str());
      node->SetTreePath(i % 2 ? "Objects\\Odd" : "Objects\\Even");
      node->SetPosition(i * 0.5f, 1, -i * 0.25f);
      if (i % 10 == 0) {
        NodeGfx* extension = gfxType.Create();
        extension->AttachTo(node);
        node->extensions.push_back(extension);
      }
      scene.Objects().push_back(node);
    }
    const char* folder = getenv("TMPDIR");
    std::string file = std::string(folder && *folder ? folder : "/tmp") + "/scene-bench-" +
                       std::to_string(getpid()) + ".xml";
    if (scene.SaveScene(file.c_str()) != S_OK) abort();
    scene.Clear();
    return file;
  }();
  return path;
}

void SceneLoad(benchmark::State& state) {
  const std::string& path = ScenePath();
  SceneManager& scene = SceneManager::Instance();
  for (auto _ : state) {
    if (scene.LoadScene(path.c_str()) != S_OK) abort();
    state.PauseTiming();
    scene.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(SceneLoad)->Unit(benchmark::kMillisecond);

double WalkValues(const TiXmlElement* element) {
  double sum = 0;
  for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const char* value = child->Attribute("val");
    if (value) sum += atof(value);
    sum += WalkValues(child);
  }
  return sum;
}

// Baseline: TinyXML parses the same file and visits every value.
void TinyXmlParseAndWalk(benchmark::State& state) {
  const std::string& path = ScenePath();
  for (auto _ : state) {
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) abort();
    benchmark::DoNotOptimize(WalkValues(document.RootElement()));
  }
}
BENCHMARK(TinyXmlParseAndWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double load = reporter.times["SceneLoad"];
  double baseline = reporter.times["TinyXmlParseAndWalk"];
  if (load > 0 && baseline > 0) printf("SceneLoad / TinyXmlParseAndWalk: %.2f\n", load / baseline);
  remove(ScenePath().c_str());
  return 0;
}
