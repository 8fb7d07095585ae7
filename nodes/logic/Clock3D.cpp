/*
 * Turns three scene nodes into clock hands by writing their position and rotation on every update.
 * The names are looked up first, then the time is read once and each hand gets an angle and its
 * own offset. PlaceHand combines these with the clock's position and rotation, so moving or
 * turning the clock carries the hands along. The hands' own placement is overwritten each time.
 */
#include "nodes/logic/Clock3D.h"

#include "nodes/logic/ClockReading.h"
#include "nodes/logic/PanelFields.h"
#include "scene/CommandDelivery.h"
#include "scene/GizmoExchange.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamRecord.h"
#include "scene/ParamTable.h"

namespace {

// A twelfth and a sixtieth of a turn.
const float kHourAngle = 0.5235988f;
const float kMinuteAngle = 0.10471976f;

class Clock3DParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamString, "HA_Object", "Hour Arrow");
    AddParam(ParamFloat, "HA_ZOffset", "Hour Arrow");
    AddParam(ParamString, "MA_Object", "Minute Arrow");
    AddParam(ParamFloat, "MA_ZOffset", "Minute Arrow");
    AddParam(ParamString, "SA_Object", "Second Arrow");
    AddParam(ParamFloat, "SA_ZOffset", "Second Arrow");
  }
  // Follows the order of Declare, since the counter pairs fields with parameters by position. The
  // names are arrays and are passed without an address sign.
  void Bind(int& counter) override {
    Clock3D* clock = static_cast<Clock3D*>(GetOwner());
    BindNext(counter, clock->HA_Object);
    BindNext(counter, &clock->HA_ZOffset);
    BindNext(counter, clock->MA_Object);
    BindNext(counter, &clock->MA_ZOffset);
    BindNext(counter, clock->SA_Object);
    BindNext(counter, &clock->SA_ZOffset);
  }
};

class Clock3DType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "Clock3D"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasScale() override { return false; }
  bool HasRotation() override { return true; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Clock3D_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Clock3D"; }
  const char* GetCategory() override { return "Screen Saver"; }
  const char* GetButtonCaption() override { return "Clock3D"; }
  SceneNode* Create() override {
    Clock3D* clock = NewNode<Clock3D>();
    clock->Init();
    return clock;
  }
  SceneNode* Clone(SceneNode* source) override {
    Clock3D* clock = static_cast<Clock3D*>(Create());
    *clock = *static_cast<Clock3D*>(source);
    return clock;
  }
  ParamTable* GetParamTable() override { return &table; }

  Clock3DParamTable table;
};

Clock3DType type;

}  // namespace

NodeTypeDesc* Clock3D::Descriptor() { return &type; }

void Clock3D::Init() {
  renderOrder = RenderOrder;
  SetPosition(0.0f, 0.0f, 0.0f);
  sx = sy = sz = 1.0f;
  HA_Object[0] = MA_Object[0] = SA_Object[0] = '\0';
  HA_ZOffset = MA_ZOffset = SA_ZOffset = 0.0f;
  hourHand = minuteHand = secondHand = nullptr;
  transformDirty = 2;
}

void Clock3D::ApplyProperties() { FindHands(); }

void Clock3D::Update(float dt, int code) {
  SceneNode::Update(dt, code);
  FindHands();
  const ClockReading now = ClockReading::Now();
  // At 4:30 the hour hand gets 4.5 * 0.5236 = 2.356 radians, or 135 degrees; the minutes move it
  // smoothly between hours.
  PlaceHand(hourHand, (now.hour + now.minute / 60.0f) * kHourAngle, HA_ZOffset);
  PlaceHand(minuteHand, (now.minute + now.second / 60.0f) * kMinuteAngle, MA_ZOffset);
  // Seconds use the minute angle too, as both divide the turn into sixty.
  PlaceHand(secondHand, now.second * kMinuteAngle, SA_ZOffset);
}

// Only while the node may be moved in the editor.
void Clock3D::ApplyGizmo() {
  // Scale is left out of the exchange, in line with HasScale in the descriptor.
  if (freeToMove) TakeFromGizmo(*this, GizmoPosition | GizmoRotation);
}

void Clock3D::SyncGizmo() {
  if (freeToMove) PutIntoGizmo(*this, GizmoPosition | GizmoRotation);
}

void Clock3D::OpenPanel(int show) { ShowNodePanel("IDD_Clock3D", show); }

NodeTypeDesc* Clock3D::GetDescriptor() { return &type; }

void Clock3D::PlaceHand(SceneNode* hand, float angle, float offset) {
  if (!hand) return;
  D3DXMATRIX along, turn;
  D3DXMatrixTranslation(&along, 0.0f, offset, 0.0f);
  D3DXMatrixRotationX(&turn, -angle);
  // Row vectors apply the left matrix first, so the offset is swung round with the hand. Offset 2
  // at a quarter turn on an unrotated clock ends at (0, 0, -2); turning first would leave it at
  // (0, 2, 0).
  D3DXMATRIX placed = along * turn * rotation;
  hand->SetPosition(x + placed._41, y + placed._42, z + placed._43);
  // The position above already holds this translation, so it is cleared to leave a pure rotation
  // for the hand.
  placed._41 = placed._42 = placed._43 = 0.0f;
  hand->rotation = placed;
  hand->transformDirty = 2;
}

// Found afresh on every update, so a hand the editor has deleted is never
// reached.
void Clock3D::FindHands() {
  // Names are looked up again here, so a renamed or newly added node is picked up at the next
  // update.
  hourHand = FindNodeByName(HA_Object);
  minuteHand = FindNodeByName(MA_Object);
  secondHand = FindNodeByName(SA_Object);
}
