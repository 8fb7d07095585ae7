/*
 * Turns a node's colour, power and rotation into a directional light record for the render device.
 * The descriptor creates the node and exposes colour and power to the parameter table, while the
 * direction comes from the rotation alone. The record is built anew on each hand-over, so an
 * edited value takes effect at the next one.
 */
#include "nodes/objects/DirectionLight.h"

#include "engine/render/RenderDevice.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamRecord.h"
#include "scene/ParamTable.h"

namespace {

class DirectionLightTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamColor, "color", "Properties");
    AddParam(ParamFloat, "power", "Properties");
  }
  // The order follows Declare, since the bindings carry no names. The colour is one parameter,
  // bound by the address of its first component.
  void Bind(int& counter) override {
    DirectionLight* light = static_cast<DirectionLight*>(GetOwner());
    BindNext(counter, &light->color.r);
    BindNext(counter, &light->power);
  }
};

class DirectionLightType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "DirectionLight"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasScale() override { return false; }
  bool HasRotation() override { return true; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\DirectionLight_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_DirectionLight"; }
  const char* GetCategory() override { return "Lighting"; }
  const char* GetButtonCaption() override { return "Direction"; }
  SceneNode* Create() override {
    DirectionLight* light = NewNode<DirectionLight>();
    light->Init();
    return light;
  }
  // Create runs Init first, so the light is set up before the source's values replace the
  // defaults.
  SceneNode* Clone(SceneNode* source) override {
    DirectionLight* light = static_cast<DirectionLight*>(Create());
    *light = *static_cast<DirectionLight*>(source);
    return light;
  }
  ParamTable* GetParamTable() override { return &table; }

  DirectionLightTable table;
};

DirectionLightType type;

}  // namespace

NodeTypeDesc* DirectionLight::Descriptor() { return &type; }

void DirectionLight::Init() {
  color = Color4(1.0f, 1.0f, 1.0f, 1.0f);
  power = 1.0f;
  SetPosition(0.0f, 0.0f, 0.0f);
  InitLight("arrow_z.EMD");
}

NodeTypeDesc* DirectionLight::GetDescriptor() { return &type; }

// D3DXVec3TransformNormal leaves out the matrix's translation, so the node's place can't bend the
// direction. An identity rotation gives (0, 0, -1); a turn of 90 degrees about Y gives (-1, 0, 0).
void DirectionLight::HandOverLight() {
  const D3DXVECTOR3 forward(0.0f, 0.0f, -1.0f);
  D3DXVECTOR3 direction;
  D3DXVec3TransformNormal(&direction, &forward, &rotation);
  // Power travels in its own slot after blue and isn't multiplied into the colour here. The
  // colour's alpha is not passed on.
  LightRecord light = {color.r,     color.g,     color.b,     power, 0, 0, 0,
                       direction.x, direction.y, direction.z, 0,     0, 0};
  g_RenderDevice.AddDirectionalLight(light);
}
