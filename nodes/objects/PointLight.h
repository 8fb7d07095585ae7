// A point light with a range and an optional random flicker of its power.
#pragma once

#include "nodes/objects/LightNode.h"

class PointLight : public LightNode {
 public:
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  NodeTypeDesc* GetDescriptor() override;

  float radius = 10.0f;
  float power = 1.0f;
  bool Fickering = false;
  float Flick_time = 0.5f;
  float Flick_delta = 0.5f;
  // Not saved; equal values draw a new target on the first step.
  float flickerValue = 1.0f;
  float flickerTarget = 1.0f;

 protected:
  void HandOverLight() override;

 private:
  void StepFlicker(float dt);
};
