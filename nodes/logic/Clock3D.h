// A clock in the scene that draws nothing itself: it turns three other nodes
// (usually models of hand meshes), found by name, as the hour, minute and
// second hands about its own X axis at the local time.
#pragma once

#include "scene/SceneNode.h"

class Clock3D : public SceneNode {
 public:
  static constexpr int NameSize = 256;
  static constexpr int RenderOrder = -14;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void ApplyProperties() override;
  void Update(float dt, int code) override;
  void ApplyGizmo() override;
  void SyncGizmo() override;
  void OpenPanel(int show) override;
  NodeTypeDesc* GetDescriptor() override;
  // Places the hand at the clock: its offset along the hand, turned back
  // about the clock's X axis by the angle (radians), then by the clock's
  // rotation (T x Rx(-angle) x R). Nothing for a missing hand.
  virtual void PlaceHand(SceneNode* hand, float angle, float offset);

  char HA_Object[NameSize] = {};
  float HA_ZOffset = 0.0f;
  char MA_Object[NameSize] = {};
  float MA_ZOffset = 0.0f;
  char SA_Object[NameSize] = {};
  float SA_ZOffset = 0.0f;
  SceneNode* hourHand = nullptr;
  SceneNode* minuteHand = nullptr;
  SceneNode* secondHand = nullptr;

 private:
  void FindHands();
};
