// A camera standing at the node's position and looking along the node's
// rotation, optionally swaying its yaw and pitch toward random offsets. The
// saver controller shows it for "time" seconds with its FOV.
#pragma once

#include "scene/MarkerMesh.h"
#include "scene/SceneNode.h"

class StaticCamera : public SceneNode {
 public:
  static constexpr int TrigerSize = 256;

  void Init() override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // Shows or hides the panel; the camera is no longer looked through.
  void OpenPanel(int show) override;
  void OnEditorKeys() override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();
  // Yaw and pitch from the rotation's forward axis plus the sway offsets.
  virtual void ComputeYawPitch();

  float time = 3.0f;
  float FOV = 60.0f;
  bool Animate = false;
  float AnimSpeed = 1.0f;
  float AnimRange = 3.0f;
  char Str_Triger[TrigerSize] = {};
  char End_Triger[TrigerSize] = {};
  MarkerMesh marker;
  float yaw = 0;
  float pitch = 0;
  bool lookThrough = false;
  float timeLeft = 0;
  // Runs from 1 down to 0 over one sway leg.
  float swayPhase = -1.0f;
  float swayFromYaw = 0, swayFromPitch = 0;
  float swayToYaw = 0, swayToPitch = 0;

 private:
  void Sway(float dt);
  void TakeEditorCamera();
};
