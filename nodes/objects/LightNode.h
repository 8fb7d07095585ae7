// What the three light types share: the render entry at level -10 from which
// each hands its light to the render device every frame, membership of the
// group named by the type key, the colour and the editor marker.
#pragma once

#include "engine/render/Color4.h"
#include "scene/MarkerMesh.h"
#include "scene/SceneNode.h"

class LightNode : public SceneNode {
 public:
  static const int kRenderOrder = -10;

  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  // The position, and the rotation for a type that takes one.
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // Shows or hides the type's panel; its values sit in the parameter rollouts.
  void OpenPanel(int show) override;
  void Release() override;

  Color4 color;
  MarkerMesh marker;

 protected:
  // Joins the render queue and the group, loads the marker; the type's own
  // defaults come before this.
  void InitLight(const char* marker);
  // The frame's light record of the type, handed to the render device.
  virtual void HandOverLight() = 0;
  // Whether the marker box turns with the node's rotation.
  virtual bool TakesRotation() const { return false; }
};
