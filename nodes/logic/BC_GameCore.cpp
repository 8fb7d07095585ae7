/*
 * Drives a car with W, A, S and D over a fixed 1024 x 768 screen and turns its turret toward the
 * mouse. Update changes speed, heading and position from the held keys; mouse steps set the
 * turret's angle; Render draws both textures from that state as fractions of the screen. Angles
 * are in degrees clockwise from straight up, and y grows downward. The mount point is computed
 * afresh from the car's position and heading for both aiming and drawing, so the two agree.
 */
#include "nodes/logic/BC_GameCore.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputDevice.h"
#include "engine/render/RenderMath.h"
#include "nodes/logic/PanelFields.h"
#include "platform/dinput/DInput.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamRecord.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"

namespace {

const float kScreenWidth = 1024.0f, kScreenHeight = 768.0f;
// Cursor and mount closer than this vertically aim straight sideways.
const float kLevelAim = 0.1f;
const float kCarDepth = 1.0f;

class BC_GameCoreParamTable : public ParamTable {
 public:
  void Declare() override {
    for (const char* name : {"MaxSpeed", "Accel", "BreakAccel", "AutoBreakAccel", "MaxRotSpeed",
                             "SpeedRotMul", "Car_Width", "Car_Height"})
      AddParam(ParamFloat, name, "Car");
    AddParam(ParamFile, "Car_Texture", "Car");
    for (const char* name : {"Wp_Width", "Wp_Height", "wp_x", "wp_y"}) AddParam(ParamFloat, name, "Car");
    AddParam(ParamFile, "Weapon_Texture", "Car");
  }
  // The lists repeat the order of Declare: eight numbers, the car's texture, four numbers, the
  // turret's texture. A new parameter has to enter both at the same place.
  void Bind(int& counter) override {
    BC_GameCore* game = static_cast<BC_GameCore*>(GetOwner());
    for (float* value : {&game->MaxSpeed, &game->Accel, &game->BreakAccel, &game->AutoBreakAccel,
                         &game->MaxRotSpeed, &game->SpeedRotMul, &game->Car_Width, &game->Car_Height})
      BindNext(counter, value);
    BindNext(counter, &game->Car_Texture);
    for (float* value : {&game->Wp_Width, &game->Wp_Height, &game->wp_x, &game->wp_y})
      BindNext(counter, value);
    BindNext(counter, &game->Weapon_Texture);
  }
};

class BC_GameCoreType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "BC_GameCore"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasScale() override { return false; }
  bool HasRotation() override { return true; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\BC_GameCore_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_BC"; }
  const char* GetCategory() override { return "Bramblecart"; }
  const char* GetButtonCaption() override { return "BC_GameCore"; }
  SceneNode* Create() override {
    BC_GameCore* game = NewNode<BC_GameCore>();
    game->Init();
    return game;
  }
  SceneNode* Clone(SceneNode* source) override {
    // Create registers the clone in the render queue before the assignment copies the source's
    // state over it.
    BC_GameCore* game = static_cast<BC_GameCore*>(Create());
    *game = *static_cast<BC_GameCore*>(source);
    return game;
  }
  ParamTable* GetParamTable() override { return &table; }

  BC_GameCoreParamTable table;
};

BC_GameCoreType type;

bool Held(int scanCode) { return g_InputDevice.IsKeyDown(scanCode, InputDevice::kKeyHeld); }

}  // namespace

NodeTypeDesc* BC_GameCore::Descriptor() { return &type; }

void BC_GameCore::Init() {
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  SetPosition(0.0f, 0.0f, 0.0f);
  sx = sy = sz = 1.0f;
  transformDirty = 2;
  quad.Create();
}

void BC_GameCore::ApplyProperties() {
  car = LoadFileTexture(Car_Texture);
  turret = LoadFileTexture(Weapon_Texture);
}

// With the render states in force: the car, then the turret on its mount.
void BC_GameCore::Render(float dt, int level) {
  quad.DrawTurned(car, carX / kScreenWidth, carY / kScreenHeight, Car_Width / kScreenWidth,
                  Car_Height / kScreenHeight, heading, kCarDepth);
  float mountX, mountY;
  MountPoint(mountX, mountY);
  quad.DrawTurned(turret, mountX / kScreenWidth, mountY / kScreenHeight, Wp_Width / kScreenWidth,
                  Wp_Height / kScreenHeight, turretAngle, kCarDepth);
}

// W takes precedence over S. Without W the car slows down, by BreakAccel with S held and by
// AutoBreakAccel otherwise, and stops at zero, so it does not reverse.
void BC_GameCore::Update(float dt, int code) {
  if (Held(DIK_W)) {
    speed = std::min(speed + dt * Accel, MaxSpeed);
  } else {
    speed -= dt * (Held(DIK_S) ? BreakAccel : AutoBreakAccel);
    speed = std::max(speed, 0.0f);
  }
  // The turning rate grows with speed up to MaxRotSpeed, so a standing car cannot turn. With
  // SpeedRotMul 0.5 a speed of 100 gives 50 degrees a second, unless the limit is lower.
  const float turnRate = std::min(SpeedRotMul * speed, MaxRotSpeed);
  if (Held(DIK_A))
    heading -= dt * turnRate;
  else if (Held(DIK_D))
    heading += dt * turnRate;
  const float radians = heading * DegreesToRadiansFactor;
  // Heading 0 moves up the screen, which lowers y, and heading 90 moves right.
  carX += dt * std::sin(radians) * speed;
  carY -= dt * std::cos(radians) * speed;
}

void BC_GameCore::OpenPanel(int show) { ShowNodePanel("IDD_BC", show); }

// The cursor's viewport fractions put on the 1024 x 768 screen the car
// lives on, whatever the window's size.
void BC_GameCore::OnEditorMouse(const MouseStep& step) {
  AimAt(step.x * kScreenWidth, step.y * kScreenHeight);
}

void BC_GameCore::Release() { RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr); }

NodeTypeDesc* BC_GameCore::GetDescriptor() { return &type; }

// Turns the mount's offset with the car: wp_y counts toward the front and wp_x toward the left. At
// heading 0 the mount is at (carX - wp_x, carY - wp_y), at heading 90 at (carX + wp_y, carY -
// wp_x).
void BC_GameCore::MountPoint(float& mountX, float& mountY) const {
  const float radians = heading * DegreesToRadiansFactor;
  const float s = std::sin(radians), c = std::cos(radians);
  mountX = s * wp_y - c * wp_x + carX;
  mountY = -s * wp_x - c * wp_y + carY;
}

// The angle is relative to the screen and not to the car, so steering does not swing the turret;
// it keeps its angle until the next aim.
void BC_GameCore::AimAt(float targetX, float targetY) {
  float mountX, mountY;
  MountPoint(mountX, mountY);
  const float dy = mountY - targetY, dx = mountX - targetX;
  // Handled apart because the quotient below divides by dy, which may be zero here.
  if (std::fabs(dy) < kLevelAim) {
    turretAngle = dx > 0.0f ? -90.0f : 90.0f;
    return;
  }
  // For a mount at (500, 400) and a target at (600, 300) the quotient is -1, giving 360 + 45 =
  // 405, which is 45 degrees to the right of up.
  turretAngle = 360.0f - std::atan(dx / dy) * RadiansToDegreesFactor;
  // The arctangent cannot tell a target from its opposite, so one below the mount gets half a turn
  // more: (600, 500) gives 315 + 180 = 495, which is 135 degrees.
  if (dy < 0.0f) turretAngle += 180.0f;
}
