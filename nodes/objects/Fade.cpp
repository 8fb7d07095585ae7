/*
 * Draws a tinted picture as a 2D quad from the render queue, with a strength that commands can
 * ramp. Init queues the node and creates the quad, and ApplyProperties loads the picture named by
 * the parameters. Update steps the ramp on Power, and Render reads that same member to decide
 * whether to draw and how strongly. Release takes the node out of the queue.
 */
#include "nodes/objects/Fade.h"

#include "gui/GuiRoot.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"

namespace {

class FadeTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamFile, "Texture", "Properties");
    AddParam(ParamColor, "Color", "Properties");
    AddParam(ParamBool, "UseAlpha", "Properties");
    AddParam(ParamFloat, "Power", "Properties");
  }
  // Has to keep the order of Declare, because each binding passes only the running counter and an
  // address.
  void Bind(int& counter) override {
    Fade* node = static_cast<Fade*>(GetOwner());
    BindNext(counter, &node->Texture);
    BindNext(counter, &node->color.r);
    BindNext(counter, &node->UseAlpha);
    BindNext(counter, &node->Power);
  }
};

class FadeType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "Fade"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Fade_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Fade"; }
  const char* GetCategory() override { return "PostProcess"; }
  const char* GetButtonCaption() override { return "Fade"; }
  SceneNode* Create() override {
    Fade* node = NewNode<Fade>();
    node->Init();
    return node;
  }
  // Every member, the picture handles included; the copy keeps its own quad.
  SceneNode* Clone(SceneNode* source) override {
    Fade* node = static_cast<Fade*>(Create());
    // Create has already made this quad through Init. It is set aside because the assignment would
    // overwrite it with the source's, leaving two nodes on one quad.
    const Back2DQuad ownQuad = node->quad;
    *node = *static_cast<Fade*>(source);
    node->quad = ownQuad;
    return node;
  }
  ParamTable* GetParamTable() override { return &table; }

  FadeTable table;
};

FadeType type;

}  // namespace

NodeTypeDesc* Fade::Descriptor() { return &type; }

void Fade::Init() {
  renderOrder = RenderLevel;
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  Texture.fileName[0] = '\0';
  Texture.folder[0] = '\0';
  color = Color4(1.0f, 1.0f, 1.0f, 1.0f);
  UseAlpha = false;
  Power = 1.0f;
  SetPosition(0.0f, 0.0f, 0.0f);
  sx = sy = sz = 1.0f;
  transformDirty = 2;
  quad.Create();
}

// The picture is loaded from the Texture parameter here and nowhere else in this class, so a
// changed file name shows only after this call.
void Fade::ApplyProperties() { picture = LoadFileTexture(Texture); }

// IsShown also receives the editor's selected flag, so Power alone doesn't settle whether the quad
// is drawn. The blend factor with UseAlpha is one minus the source alpha: an alpha of 0.25 gives
// 0.75. Without it the factor is a constant 1, whatever the alpha.
void Fade::Render(float dt, int level) {
  if (!Back2DQuad::IsShown(Power, selected)) return;
  quad.Draw(picture, UseAlpha ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE, color, Power);
}

void Fade::Update(float dt, int code) { ramps.Step(dt, Power, nullptr); }

void Fade::OpenPanel(int show) { g_GuiRoot.SetVisibleById(type.GetDialogId(), show != 0); }

void Fade::BeginPlay() { ramps.BeginPlay(Power, nullptr); }

void Fade::EndPlay() { ramps.EndPlay(Power, nullptr); }

// A null command is dropped before the ramps see it. A command they claim ends here; the others
// reach the base class.
void Fade::HandleCommand(const char* command, int argCount, const CommandArg* args) {
  if (!command) return;
  if (ramps.HandleCommand(command, argCount, args, Power, nullptr)) return;
  SceneNode::HandleCommand(command, argCount, args);
}

// Names the same node, callback and null argument that Init gave to Add.
void Fade::Release() { RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr); }

NodeTypeDesc* Fade::GetDescriptor() { return &type; }
