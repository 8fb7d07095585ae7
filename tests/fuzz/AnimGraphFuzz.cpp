// Feeds arbitrary bytes to the ".eap" animation graph reader as a graph file
// and plays whatever loads: links followed by their commands, events fired,
// default and logic links taken, bones evaluated. The sequence seeds lie in
// Data\Anim\ of the working folder, so graphs that name them load real
// skeletal and vertex sequences.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/assets/AnimController.h"
#include "engine/assets/AnimGraphCache.h"
#include "platform/system/System.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

void CopySequenceSeeds() {
  mkdir("Data", 0700);
  mkdir("Data/Anim", 0700);
  for (const char* name : {"Rest.ESA", "Sway.EFA"}) {
    std::string bytes;
    if (!ReadWholeFile(std::string(TESSARY_SEQUENCE_SEEDS) + "/" + name, &bytes)) abort();
    if (!ReplaceFileAtomically(std::string("Data/Anim/") + name, bytes, 0600, false)) abort();
  }
}

void CountCommand(void* context, const char* const* params, int count) {
  if (count != 7) abort();
  ++*static_cast<int*>(context);
}

// The current node is one of the graph's, or none only in a graph without nodes.
void CheckCurrentNode(const AnimController& controller) {
  const AnimNode* current = controller.GetCurrentNode();
  const std::vector<AnimNode>& nodes = controller.GetNodes();
  if (!current) {
    if (!nodes.empty()) abort();
    return;
  }
  if (current < nodes.data() || current >= nodes.data() + nodes.size()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (CopySequenceSeeds(), true);
  static const std::string path = test::FuzzTempPath("graph-fuzz-");
  if (!ready || !test::WriteFuzzInput(path, data, size)) return 0;
  g_AnimGraphCache.SetPacked(false);
  AnimController controller;
  int commands = 0;
  controller.AddHandler(&commands, CountCommand, "command");
  if (!controller.LoadGraph(path.c_str())) return 0;
  CheckCurrentNode(controller);
  const float steps[] = {0.0f, 0.016f, 0.25f, 1.5f, 7.0f, 0.016f};
  for (float dt : steps) {
    controller.Update(dt);
    controller.EvaluateBones();
    CheckCurrentNode(controller);
  }
  for (const AnimNode& node : std::vector<AnimNode>(controller.GetNodes())) {
    for (const AnimLink& link : node.links) {
      controller.Play(link.command);
      controller.Update(0.1f);
      controller.EvaluateBones();
      CheckCurrentNode(controller);
    }
  }
  char technique[64] = "RenderEMD";
  controller.AppendTechniqueSuffix(technique, sizeof technique);
  controller.Reset();
  CheckCurrentNode(controller);
  return 0;
}
