// Loading a 1,000-node scene through the registries and parameter tables,
// beside TinyXML's own parse and walk of the same file: every element
// visited and every "val" converted. Prints the ratio of the two.
#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/RatioReporter.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "tests/support/scene/TestTypes.h"

namespace {

// Times one full scene load per iteration against a bare TinyXML pass over the same file. The
// first call of ScenePath builds the nodes, saves them through SceneManager and clears it; later
// calls return the stored path. Both benchmarks take their input from it, so either may run first.
// The scene is a shared singleton, so each load has to be followed by a Clear before the next.
const int NodeCount = 1000;

// Writes the scene once: 1,000 nodes, every tenth with an extension.
const std::string& ScenePath() {
  static const std::string path = [] {
    test::RegisterTestTypes();
    SceneManager& scene = SceneManager::Instance();
    for (int i = 0; i < NodeCount; ++i) {
      test::TestLamp* node =
          static_cast<test::TestLamp*>(NodeTypeRegistry::Instance().CreateByKey("TestLamp"));
      node->flag = true;
      node->count = 12;
      node->power = 0.75f;
      snprintf(node->label, sizeof node->label, "%s", "a label of the node");
      snprintf(node->texture.fileName, sizeof node->texture.fileName, "%s", "texture.png");
      node->SetName(("Node" + std::to_string(i)).c_str());
      node->SetTreePath(i % 2 ? "Objects\\Odd" : "Objects\\Even");
      node->SetPosition(i * 0.5f, 1, -i * 0.25f);
      // Takes nodes 0, 10, up to 990, so 100 nodes carry an extension, all of them in the Even
      // folder.
      if (i % 10 == 0) {
        NodeGfx* extension = GfxTypeRegistry::Instance().CreateByKey("TestGlow");
        extension->AttachTo(node);
        node->extensions.push_back(extension);
      }
      scene.Objects().push_back(node);
    }
    const char* folder = getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp, and the process id keeps runs at the same time
    // from sharing a file.
    std::string file = std::string(folder && *folder ? folder : "/tmp") + "/scene-bench-" +
                       std::to_string(getpid()) + ".xml";
    if (scene.SaveScene(file.c_str()) != S_OK) abort();
    // Empties the singleton so that the first timed load starts without the nodes just saved.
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
    // Clearing is kept out of the timing, yet must happen each round or the nodes would pile up.
    state.PauseTiming();
    scene.Clear();
    state.ResumeTiming();
  }
}

// Goes depth first through the descendants; the element passed in must not be null, and its own
// "val" is not read. Text that is no number still goes through atof and adds 0.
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
    // Made anew in each iteration, so building and destroying the tree are both timed.
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) abort();
    benchmark::DoNotOptimize(WalkValues(document.RootElement()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  RatioReporter ratios;
  ratios.AddPair("loading a 1,000-node scene beside TinyXML's parse and walk", {"SceneLoad", SceneLoad},
                 {"TinyXmlParseAndWalk", TinyXmlParseAndWalk},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
  ratios.RunPairs(&argc, argv);
  // Comes after the runs because both benchmarks read the file.
  remove(ScenePath().c_str());
  return 0;
}
