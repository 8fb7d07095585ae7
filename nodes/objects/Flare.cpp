/*
 * Supplies what sets this flare apart from the shared LensFlare code: its place, its mesh and its
 * editor entry. The descriptor creates a node and runs Init, which hands over to InitFlare; from
 * then on the base class does the drawing and calls back GetSource for the source and its
 * matrices. One parameter table serves the whole type, with Bind pointing its rows at the fields
 * of the current owner.
 */
#include "nodes/objects/Flare.h"

#include "engine/render/RenderDevice.h"
#include "scene/GizmoExchange.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamRecord.h"
#include "scene/ParamTable.h"

namespace {

class FlareParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamColor, "color", "Properties");
    AddParam(ParamFloat, "pow", "Properties");
    AddParam(ParamFloat, "SizeMin", "Properties");
    AddParam(ParamFloat, "SizeMax", "Properties");
  }
  // BindNext gets no name, only the running counter, so the order here must repeat that of
  // Declare.
  void Bind(int& counter) override {
    Flare* flare = static_cast<Flare*>(GetOwner());
    BindNext(counter, &flare->color.r);
    BindNext(counter, &flare->power);
    BindNext(counter, &flare->SizeMin);
    BindNext(counter, &flare->SizeMax);
  }
};

class FlareType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "Flare"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Flare_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Flare"; }
  const char* GetCategory() override { return "Geometry"; }
  const char* GetButtonCaption() override { return "Flare"; }
  SceneNode* Create() override {
    Flare* flare = NewNode<Flare>();
    flare->Init();
    return flare;
  }
  SceneNode* Clone(SceneNode* source) override {
    Flare* flare = static_cast<Flare*>(Create());
    // Plain assignment would also copy the query and buffer ids; CopySettings keeps the ones
    // Create has just made.
    flare->CopySettings(*static_cast<Flare*>(source));
    return flare;
  }
  ParamTable* GetParamTable() override { return &table; }

  FlareParamTable table;
};

FlareType type;

}  // namespace

NodeTypeDesc* Flare::Descriptor() { return &type; }

void Flare::Init() { InitFlare("sphere.EMD"); }

NodeTypeDesc* Flare::GetDescriptor() { return &type; }

int Flare::GizmoParts() const { return GizmoPosition; }

void Flare::GetSource(D3DXVECTOR3& source, D3DXMATRIX& toView, D3DXMATRIX& toClip) const {
  source = D3DXVECTOR3(x, y, z);
  D3DXMATRIX world, view, projection;
  g_RenderDevice.GetWorldMatrix(world);
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  // D3DX transforms row vectors, so the matrix applied first stands on the left.
  toView = world * view;
  toClip = toView * projection;
}
