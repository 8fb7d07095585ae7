/*
 * Describes the point light type to the editor, and runs a light whose power can flicker at
 * random. The static type object creates and clones lights and ties their members to named
 * parameters. Update steps the flicker before the base class's update, and HandOverLight later
 * reads the resulting value when it passes the light to the render device. Selected lights also
 * show their range outside play.
 */
#include "nodes/objects/PointLight.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamRecord.h"
#include "scene/ParamTable.h"
#include "scene/SceneState.h"

namespace {

// A flicker time of 0 would make the rate infinite and the value NaN.
const float kShortestFlickerTime = 0.001f;
const D3DCOLOR kRangeCircleColour = 0x0FFFFF00;

class PointLightTable : public ParamTable {
 public:
  // Declare and Bind must list the parameters in the same order, because Bind pairs addresses with
  // them only through the running counter. A new parameter goes at the same place in both.
  void Declare() override {
    AddParam(ParamColor, "color", "Properties");
    AddParam(ParamFloat, "radius", "Properties");
    AddParam(ParamFloat, "power", "Properties");
    AddParam(ParamBool, "Fickering", "Properties");
    AddParam(ParamFloat, "Flick_time", "Properties");
    AddParam(ParamFloat, "Flick_delta", "Properties");
  }
  void Bind(int& counter) override {
    PointLight* light = static_cast<PointLight*>(GetOwner());
    // The colour is bound through the address of its first component.
    BindNext(counter, &light->color.r);
    BindNext(counter, &light->radius);
    BindNext(counter, &light->power);
    BindNext(counter, &light->Fickering);
    BindNext(counter, &light->Flick_time);
    BindNext(counter, &light->Flick_delta);
  }
};

class PointLightType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "PointLight"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\PointLight_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_PointLight"; }
  const char* GetCategory() override { return "Lighting"; }
  const char* GetButtonCaption() override { return "Point"; }
  SceneNode* Create() override {
    PointLight* light = NewNode<PointLight>();
    light->Init();
    return light;
  }
  SceneNode* Clone(SceneNode* source) override {
    // Create runs Init first, then the assignment replaces those defaults, so the clone also takes
    // over the source's current flicker value and target.
    PointLight* light = static_cast<PointLight*>(Create());
    *light = *static_cast<PointLight*>(source);
    return light;
  }
  ParamTable* GetParamTable() override { return &table; }

  PointLightTable table;
};

PointLightType type;

}  // namespace

NodeTypeDesc* PointLight::Descriptor() { return &type; }

void PointLight::Init() {
  color = Color4(1.0f, 1.0f, 1.0f, 1.0f);
  radius = 10.0f;
  power = 1.0f;
  Fickering = false;
  Flick_time = 0.5f;
  Flick_delta = 0.5f;
  SetPosition(0.0f, 0.0f, 0.0f);
  sx = sy = sz = 1.0f;
  InitLight("Lamp.EMD");
}

void PointLight::Render(float dt, int level) {
  LightNode::Render(dt, level);
  if (IsScenePlaying() || !selected) return;
  // One circle per axis, all of the light's radius, outlines the sphere of its range.
  for (int axis = 0; axis < 3; ++axis)
    g_RenderDevice.DrawAxisCircle(x, y, z, radius, axis, kRangeCircleColour, kRangeCircleColour, false);
}

void PointLight::Update(float dt, int code) {
  if (Fickering) StepFlicker(dt);
  LightNode::Update(dt, code);
}

NodeTypeDesc* PointLight::GetDescriptor() { return &type; }

void PointLight::HandOverLight() {
  // The flicker scales the power and leaves the saved value alone: power 2 with a flicker value of
  // 0.75 gives 1.5. The 0.01 added below keeps the range above zero for a radius of 0.
  const float strength = Fickering ? power * flickerValue : power;
  LightRecord light = {color.r, color.g, color.b, strength, x, y, z, 0, 0, 0, radius + 0.01f, 0, 0};
  g_RenderDevice.AddPointLight(light);
}

void PointLight::StepFlicker(float dt) {
  // The rate is the inverse of the flicker time, so 0.5 s gives a rate of 2; a shorter time
  // flickers faster.
  MoveTowards(flickerValue, flickerTarget, 1.0f / std::max(Flick_time, kShortestFlickerTime), dt);
  // A gap of 0.01 or less counts as arrival, and only then is a new target drawn.
  if (std::fabs(flickerValue - flickerTarget) > 0.01f) return;
  const float draw = static_cast<float>(CrtRand()) / 32767.0f;
  // A draw of 0.5 with a delta of 0.5 gives a target of 0.75. The lower limit matters for a delta
  // above 1, which could otherwise make the strength negative.
  flickerTarget = std::max(0.0f, 1.0f - draw * Flick_delta);
}
