/*
 * Drives one shared post-effect chain from a callback in the render queue. Init queues the
 * callback, describes the chain and counts the node; Release takes the callback out and lowers the
 * count. Play start, commands, the ramp step and play end all work on the same power member, which
 * the callback then pushes into the chain. The focal planes travel separately, through two
 * globals.
 */
#include "nodes/objects/DOF.h"

#include "engine/assets/PostEffectRegistry.h"
#include "gui/GuiRoot.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"
#include "scene/SceneState.h"

namespace {

// The nodes that share the chain: deleting one of several leaves it on.
int liveNodes = 0;

class DOFTable : public ParamTable {
 public:
  // Bind passes addresses without names, so its order has to match this one: a parameter added
  // here needs its BindNext at the same place there.
  void Declare() override {
    AddParam(ParamFloat, "power", "properties");
    AddParam(ParamFloat, "FrontFocal", "properties");
    AddParam(ParamFloat, "FarFocal", "properties");
  }
  void Bind(int& counter) override {
    DOF* node = static_cast<DOF*>(GetOwner());
    BindNext(counter, &node->power);
    BindNext(counter, &node->FrontFocal);
    BindNext(counter, &node->FarFocal);
  }
};

class DOFType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "DOF"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\PostEff_DOF_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_PostEff_DOF"; }
  const char* GetCategory() override { return "PostProcess"; }
  const char* GetButtonCaption() override { return "DOF"; }
  SceneNode* Create() override {
    DOF* node = NewNode<DOF>();
    node->Init();
    return node;
  }
  // Going through Create gives the copy its own queue entry and its own place in liveNodes; the
  // assignment then replaces the defaults with the source's values.
  SceneNode* Clone(SceneNode* source) override {
    DOF* node = static_cast<DOF*>(Create());
    *node = *static_cast<DOF*>(source);
    return node;
  }
  ParamTable* GetParamTable() override { return &table; }

  DOFTable table;
};

DOFType type;

}  // namespace

NodeTypeDesc* DOF::Descriptor() { return &type; }

void DOF::Init() {
  power = 1.0f;
  FrontFocal = 0.5f;
  FarFocal = 50.0f;
  RenderQueue::Instance().Add(this, &DOF::PreRenderEntry, nullptr, RenderLevel);
  // The order matters: the passes, the end mark and the parameter name no effect, so they rely on
  // the Register call just before them. The pass list holds Bloom twice in a row, then Screen.
  g_PostEffectRegistry.Register("DOF", 0);
  for (const char* pass : {"Bloom", "Bloom", "Screen"}) g_PostEffectRegistry.AddPass(pass);
  g_PostEffectRegistry.EndEffect();
  g_PostEffectRegistry.AddParam("fPower", power);
  g_PostEffectRegistry.SetEnabled("DOF", 1);
  ++liveNodes;
}

// Outside play the chain stays on whatever the activity, so the editor shows it.
void DOF::SetActive(bool isActive) {
  if (!IsScenePlaying()) {
    g_PostEffectRegistry.SetEnabled("DOF", 1);
    return;
  }
  active = isActive;
  g_PostEffectRegistry.SetEnabled("DOF", isActive ? 1 : 0);
}

void DOF::OpenPanel(int show) { g_GuiRoot.SetVisibleById(type.GetDialogId(), show != 0); }

void DOF::BeginPlay() { ramps.BeginPlay(power, nullptr); }

void DOF::EndPlay() { ramps.EndPlay(power, nullptr); }

// The ramps get the command first, with power as the value to change; whatever they don't claim
// goes on to the base class.
void DOF::HandleCommand(const char* command, int argCount, const CommandArg* args) {
  if (!command) return;
  if (ramps.HandleCommand(command, argCount, args, power, nullptr)) return;
  SceneNode::HandleCommand(command, argCount, args);
}

void DOF::Release() {
  // With two nodes the first release brings the count to 1 and leaves the chain on; the second
  // brings it to 0 and switches it off.
  if (--liveNodes == 0) g_PostEffectRegistry.SetEnabled("DOF", 0);
  RenderQueue::Instance().Remove(this, &DOF::PreRenderEntry, nullptr);
}

NodeTypeDesc* DOF::GetDescriptor() { return &type; }

void DOF::PreRender(float dt, int level) {
  // Stepping first means the chain receives the power as already ramped for this call, not the
  // previous one.
  ramps.Step(dt, power, nullptr);
  g_PostEffectRegistry.SetParam("DOF", "fPower", power);
  // These are single globals, so with several nodes the one whose entry runs last decides the
  // focal planes.
  g_FrontFocal = FrontFocal;
  g_FarFocal = FarFocal;
}

void DOF::PreRenderEntry(SceneNode* node, float dt, int order) {
  static_cast<DOF*>(node)->PreRender(dt, order);
}
