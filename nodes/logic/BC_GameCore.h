// A small top-down driving game over the frame: a car that speeds up, brakes
// and steers with W, S, A and D held, and a turret mounted on it that turns
// toward the cursor in the editor. Places are kept on a 1024 x 768 screen.
#pragma once

#include "engine/render/TextureHandle.h"
#include "nodes/logic/WidgetQuad.h"
#include "scene/FileParam.h"
#include "scene/SceneNode.h"

class BC_GameCore : public SceneNode {
 public:
  static constexpr int RenderLevel = 25;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void ApplyProperties() override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  // The car keeps its own place: the gizmo is neither filled nor read.
  void ApplyGizmo() override {}
  void SyncGizmo() override {}
  void OpenPanel(int show) override;
  void OnEditorMouse(const MouseStep& step) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;

  // The turret's mount on the 1024 x 768 screen.
  void MountPoint(float& mountX, float& mountY) const;
  // The turret turned toward a point on the 1024 x 768 screen.
  void AimAt(float targetX, float targetY);

  float MaxSpeed = 200.0f;
  float Accel = 100.0f;
  float BreakAccel = 140.0f;
  float AutoBreakAccel = 40.0f;
  float MaxRotSpeed = 100.0f;
  float SpeedRotMul = 1.0f;
  float Car_Width = 50.0f;
  float Car_Height = 100.0f;
  FileParam Car_Texture = {{}, {}, "*.*"};
  float Wp_Width = 50.0f;
  float Wp_Height = 50.0f;
  float wp_x = 0.0f;
  float wp_y = -20.0f;
  FileParam Weapon_Texture = {{}, {}, "*.*"};
  WidgetQuad quad;
  TextureHandle car;
  TextureHandle turret;
  float carX = 500.0f;
  float carY = 500.0f;
  // Degrees; 0 drives up the screen.
  float heading = 0.0f;
  float turretAngle = 0.0f;
  float speed = 0.0f;
};
