/*
 * Places a lens flare by direction alone and describes the sun type to the editor. GetSource turns
 * the node's rotation into a point relative to the eye and supplies matrices that ignore where the
 * eye stands, while OcclusionMeshPosition puts the same point back into world space. The two must
 * agree, or the cover test would look at a different spot from the flare. The static type object
 * creates and clones suns and binds their parameters.
 */
#include "nodes/objects/Sun.h"

#include <tinyxml.h>

#include "engine/files/XmlValues.h"
#include "engine/render/RenderDevice.h"
#include "scene/GizmoExchange.h"
#include "scene/NodeElements.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamRecord.h"
#include "scene/ParamTable.h"
#include "scene/ViewCamera.h"

namespace {

const int kIndent = 5;

class SunParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamColor, "sun_color", "Properties");
    AddParam(ParamFloat, "sun_pow", "Properties");
    AddParam(ParamFloat, "Sun_SizeMin", "Properties");
    AddParam(ParamFloat, "Sun_SizeMax", "Properties");
    AddParam(ParamFloat, "lens_pow", "Properties");
  }
  // The order must match Declare, since the counter alone pairs each address with its parameter.
  void Bind(int& counter) override {
    Sun* sun = static_cast<Sun*>(GetOwner());
    BindNext(counter, &sun->color.r);
    BindNext(counter, &sun->power);
    BindNext(counter, &sun->SizeMin);
    BindNext(counter, &sun->SizeMax);
    BindNext(counter, &sun->lens_pow);
  }
};

class SunType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "Sun"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Sun_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Sun"; }
  const char* GetCategory() override { return "Enviroment"; }
  const char* GetButtonCaption() override { return "Sun"; }
  SceneNode* Create() override {
    Sun* sun = NewNode<Sun>();
    sun->Init();
    return sun;
  }
  SceneNode* Clone(SceneNode* source) override {
    Sun* sun = static_cast<Sun*>(Create());
    Sun* original = static_cast<Sun*>(source);
    sun->CopySettings(*original);
    // These three are declared by Sun itself, so they are copied one by one beside the shared
    // settings.
    sun->R = original->R;
    sun->G = original->G;
    sun->B = original->B;
    return sun;
  }
  ParamTable* GetParamTable() override { return &table; }

  SunParamTable table;
};

SunType type;

// The view with its translation cleared: directions seen from the eye.
D3DXMATRIX TurnOnlyView() {
  D3DXMATRIX view;
  g_RenderDevice.GetViewMatrix(view);
  // The fourth row holds the translation, as Direct3D multiplies row vectors from the left. With
  // it cleared, moving the eye doesn't shift the sun, while turning the eye still does.
  view._41 = view._42 = view._43 = 0.0f;
  return view;
}

}  // namespace

NodeTypeDesc* Sun::Descriptor() { return &type; }

void Sun::Init() {
  InitFlare("arrow.EMD");
  R = G = B = 0.2f;
}

void Sun::SaveProperties(TextFileWriter& writer) {
  // The rotation is saved because it alone sets the sun's direction.
  WriteRotationElements(writer, kIndent, rotation);
  WriteSplitFloat(writer, kIndent, "R", R);
  WriteSplitFloat(writer, kIndent, "G", G);
  WriteSplitFloat(writer, kIndent, "B", B);
}

void Sun::LoadProperties(const TiXmlElement* properties) {
  ReadRotationElements(properties, rotation);
  ReadFloatProperty(properties, "R", &R);
  ReadFloatProperty(properties, "G", &G);
  ReadFloatProperty(properties, "B", &B);
}

NodeTypeDesc* Sun::GetDescriptor() { return &type; }

int Sun::GizmoParts() const { return GizmoPosition | GizmoRotation; }

void Sun::GetSource(D3DXVECTOR3& source, D3DXMATRIX& toView, D3DXMATRIX& toClip) const {
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  // An unturned node gives (0, 350, 0) after the scaling below. The node's position plays no part,
  // so moving the node leaves the flare where it is.
  D3DXVec3TransformNormal(&source, &up, &rotation);
  source *= Distance;
  D3DXMATRIX world, projection;
  g_RenderDevice.GetWorldMatrix(world);
  g_RenderDevice.GetProjectionMatrix(projection);
  toView = TurnOnlyView();
  // The product applies world first, then view, then projection; it uses the view without
  // translation because the source is already relative to the eye.
  toClip = world * toView * projection;
}

D3DXVECTOR3 Sun::OcclusionMeshPosition(const D3DXVECTOR3& source) const {
  // Adding the eye's position gives world coordinates: an eye at (10, 2, 0) and a source of (0,
  // 350, 0) put the mesh at (10, 352, 0). The mesh thus travels with the eye and stays in line
  // with the flare.
  return D3DXVECTOR3(ViewCamera::xc, ViewCamera::yc, ViewCamera::zc) + source;
}
