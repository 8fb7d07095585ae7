/*
 * Keeps one post-effect chain in the registry in step with the nodes that control it. Init
 * declares the chain and its parameters, Update steps the power ramp and pushes three values by
 * name, and SetActive switches the chain during play. The counter liveNodes is shared by all
 * nodes: Init raises it, Release lowers it, and the chain goes off with the last one.
 */
#include "nodes/objects/Glow.h"

#include "engine/assets/PostEffectRegistry.h"
#include "gui/GuiRoot.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/SceneState.h"

namespace {

// The nodes that share the chain: deleting one of several leaves it on.
int liveNodes = 0;

class GlowTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamFloat, "Luminance", "properties");
    AddParam(ParamFloat, "WhiteCutoff", "properties");
    AddParam(ParamFloat, "power", "properties");
  }
  void Bind(int& counter) override {
    Glow* node = static_cast<Glow*>(GetOwner());
    BindNext(counter, &node->Luminance);
    BindNext(counter, &node->WhiteCutoff);
    BindNext(counter, &node->power);
  }
};

class GlowType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "Glow"; }
  const char* GetKind() override { return "GeomObj"; }
  bool DrawsInPlay() override { return false; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\PostEff_Glow_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_PostEff_Glow"; }
  const char* GetCategory() override { return "PostProcess"; }
  const char* GetButtonCaption() override { return "Glow"; }
  SceneNode* Create() override {
    Glow* node = NewNode<Glow>();
    node->Init();
    return node;
  }
  // Create runs Init, so the copy is already counted in liveNodes when the assignment replaces its
  // default values; its own Release takes that count back.
  SceneNode* Clone(SceneNode* source) override {
    Glow* node = static_cast<Glow*>(Create());
    *node = *static_cast<Glow*>(source);
    return node;
  }
  ParamTable* GetParamTable() override { return &table; }

  GlowTable table;
};

GlowType type;

}  // namespace

NodeTypeDesc* Glow::Descriptor() { return &type; }

void Glow::Init() {
  Luminance = 0.08f;
  WhiteCutoff = 0.4f;
  power = 0.25f;
  // AddPass and AddParam name no effect, so they must stand between Register and EndEffect. Update
  // later addresses the parameters by the same strings, which must match.
  g_PostEffectRegistry.Register("Glow", 0);
  for (const char* pass : {"DownFilter", "Glow", "Bloom", "Bloom", "Bloom", "Bloom", "Screen"})
    g_PostEffectRegistry.AddPass(pass);
  g_PostEffectRegistry.AddParam("fLuminance", Luminance);
  g_PostEffectRegistry.AddParam("fWhiteCutoff", WhiteCutoff);
  g_PostEffectRegistry.AddParam("fPower", power);
  g_PostEffectRegistry.EndEffect();
  g_PostEffectRegistry.SetEnabled("Glow", 1);
  ++liveNodes;
}

void Glow::Update(float dt, int code) {
  // Stepping first makes the power pushed below this frame's value; the null pointer stands in the
  // place of a colour, which this node lacks.
  ramps.Step(dt, power, nullptr);
  g_PostEffectRegistry.SetParam("Glow", "fLuminance", Luminance);
  g_PostEffectRegistry.SetParam("Glow", "fWhiteCutoff", WhiteCutoff);
  g_PostEffectRegistry.SetParam("Glow", "fPower", power);
}

// Outside play the chain stays on whatever the activity, so the editor shows it.
void Glow::SetActive(bool isActive) {
  // This path returns before active is written, so the node keeps its earlier value.
  if (!IsScenePlaying()) {
    g_PostEffectRegistry.SetEnabled("Glow", 1);
    return;
  }
  active = isActive;
  g_PostEffectRegistry.SetEnabled("Glow", isActive ? 1 : 0);
}

void Glow::OpenPanel(int show) { g_GuiRoot.SetVisibleById(type.GetDialogId(), show != 0); }

void Glow::BeginPlay() { ramps.BeginPlay(power, nullptr); }

void Glow::EndPlay() { ramps.EndPlay(power, nullptr); }

void Glow::HandleCommand(const char* command, int argCount, const CommandArg* args) {
  if (!command) return;
  if (ramps.HandleCommand(command, argCount, args, power, nullptr)) return;
  SceneNode::HandleCommand(command, argCount, args);
}

void Glow::Release() {
  // With two nodes the first Release leaves 1 and the chain on; the second reaches 0 and turns it
  // off.
  if (--liveNodes == 0) g_PostEffectRegistry.SetEnabled("Glow", 0);
}

NodeTypeDesc* Glow::GetDescriptor() { return &type; }
