/*
 * Defines the backdrop's node type and joins its parameters, its two pictures and its quad. Power
 * is the shared state: it decides whether Render draws and how opaque the result is, and the ramps
 * change it from Update, from commands and at the start and end of play. Init loads the desktop
 * picture and creates the quad, while the content picture arrives with ApplyProperties.
 */
#include "nodes/objects/Back2D.h"

#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"

namespace {

class Back2DTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamFile, "Texture", "Properties");
    AddParam(ParamColor, "Color", "Properties");
    AddParam(ParamBool, "UseDesktop", "Properties");
    AddParam(ParamFloat, "Power", "Properties");
  }
  // Same order as Declare; the colour is bound by the address of its first component.
  void Bind(int& counter) override {
    Back2D* node = static_cast<Back2D*>(GetOwner());
    BindNext(counter, &node->Texture);
    BindNext(counter, &node->color.r);
    BindNext(counter, &node->UseDesktop);
    BindNext(counter, &node->Power);
  }
};

class Back2DType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "Back2D"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Back2D_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Back2D"; }
  const char* GetCategory() override { return "PostProcess"; }
  const char* GetButtonCaption() override { return "Back2D"; }
  SceneNode* Create() override {
    Back2D* node = NewNode<Back2D>();
    node->Init();
    return node;
  }
  // Every member, the picture handles included; the copy keeps its own quad.
  SceneNode* Clone(SceneNode* source) override {
    Back2D* node = static_cast<Back2D*>(Create());
    // Saved before the assignment, which replaces the buffer number with the source's; without
    // this both nodes would rewrite and draw from one buffer.
    const Back2DQuad ownQuad = node->quad;
    *node = *static_cast<Back2D*>(source);
    node->quad = ownQuad;
    return node;
  }
  ParamTable* GetParamTable() override { return &table; }

  Back2DTable table;
};

Back2DType type;

}  // namespace

NodeTypeDesc* Back2D::Descriptor() { return &type; }

void Back2D::Init() {
  // Loaded whatever UseDesktop says, so the switch can be turned at any time without another load.
  desktop = g_TextureManager.LoadScreenCapture();
  renderOrder = RenderLevel;
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  Texture.fileName[0] = '\0';
  Texture.folder[0] = '\0';
  color = Color4(1.0f, 1.0f, 1.0f, 1.0f);
  UseDesktop = false;
  Power = 1.0f;
  SetPosition(0.0f, 0.0f, 0.0f);
  sx = sy = sz = 1.0f;
  transformDirty = 2;
  quad.Create();
}

void Back2D::ApplyProperties() { picture = LoadFileTexture(Texture); }

void Back2D::Render(float dt, int level) {
  if (!Back2DQuad::IsShown(Power, selected)) return;
  // With an opaque picture, a power of 0.25 mixes about a quarter of it with three quarters of
  // what is already on the target.
  quad.Draw(UseDesktop ? desktop : picture, D3DBLEND_INVSRCALPHA, color, Power);
}

void Back2D::Update(float dt, int code) { ramps.Step(dt, Power, nullptr); }

void Back2D::OpenPanel(int show) { g_GuiRoot.SetVisibleById(type.GetDialogId(), show != 0); }

void Back2D::BeginPlay() { ramps.BeginPlay(Power, nullptr); }

void Back2D::EndPlay() { ramps.EndPlay(Power, nullptr); }

void Back2D::HandleCommand(const char* command, int argCount, const CommandArg* args) {
  if (!command) return;
  // The ramps get the command first; what they do not take goes on to the base class.
  if (ramps.HandleCommand(command, argCount, args, Power, nullptr)) return;
  SceneNode::HandleCommand(command, argCount, args);
}

// Takes the same entry function and argument as the Add in Init.
void Back2D::Release() { RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr); }

NodeTypeDesc* Back2D::GetDescriptor() { return &type; }
