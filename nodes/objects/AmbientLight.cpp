/*
 * Defines the ambient light's node type for the editor and passes the node's colour to the render
 * device. Create runs Init, which sets a dim grey and the base class's light setup; the table then
 * exposes that colour for editing, and HandOverLight sends its current value.
 */
#include "nodes/objects/AmbientLight.h"

#include "engine/render/RenderDevice.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamRecord.h"
#include "scene/ParamTable.h"

namespace {

class AmbientLightTable : public ParamTable {
 public:
  void Declare() override { AddParam(ParamColor, "color", "Properties"); }
  // Binds by the address of the first component, r, which stands for the whole colour.
  void Bind(int& counter) override { BindNext(counter, &static_cast<AmbientLight*>(GetOwner())->color.r); }
};

class AmbientLightType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "AmbientLight"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\AmbientLight_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_AmbientLight"; }
  const char* GetCategory() override { return "Lighting"; }
  const char* GetButtonCaption() override { return "Ambient"; }
  SceneNode* Create() override {
    AmbientLight* light = NewNode<AmbientLight>();
    light->Init();
    return light;
  }
  SceneNode* Clone(SceneNode* source) override {
    AmbientLight* light = static_cast<AmbientLight*>(Create());
    *light = *static_cast<AmbientLight*>(source);
    return light;
  }
  ParamTable* GetParamTable() override { return &table; }

  AmbientLightTable table;
};

AmbientLightType type;

}  // namespace

void AmbientLight::Init() {
  color = Color4(0.2f, 0.2f, 0.2f, 1.0f);
  InitLight("fonar.EMD");
}

NodeTypeDesc* AmbientLight::Descriptor() { return &type; }

NodeTypeDesc* AmbientLight::GetDescriptor() { return &type; }

void AmbientLight::HandOverLight() {
  // The fourth component is fixed at 1, so the alpha held in color does not reach the device.
  LightRecord light = {color.r, color.g, color.b, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  g_RenderDevice.SetAmbientLight(light);
}
