/*
 * Draws a clock in screen fractions, fitted to a centred 4:3 area whatever the screen's shape.
 * ApplyProperties turns the chosen files into texture handles, and Render draws the backdrop first
 * and then the hands over it, skipping pictures that aren't loaded. The time is read once per
 * frame, so the three hands agree with each other. Init creates the quad these draws go through
 * and enters the node in the render queue, which Release leaves again.
 */
#include "nodes/logic/Clock2D.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "nodes/logic/ClockReading.h"
#include "nodes/logic/PanelFields.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamRecord.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"

namespace {

const D3DCOLOR kWhite = 0xFFFFFFFF;
// Of the 4:3 area's height, the hand picture's width.
const float kHandWidthShare = 0.75f;

class Clock2DParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamFloat, "pos_x", "Clock");
    AddParam(ParamFloat, "pos_y", "Clock");
    AddParam(ParamFloat, "Size", "Clock");
    AddParam(ParamFile, "Back_Tex", "Clock");
    AddParam(ParamFile, "Tiled_Back_Tex", "Clock");
    AddParam(ParamFile, "Sec_Tex", "Clock");
    AddParam(ParamFile, "Min_Tex", "Clock");
    AddParam(ParamFile, "Hour_Tex", "Clock");
  }
  // Fields are bound by position through the running counter, so their order and types must match
  // Declare; a new parameter goes at the same place in both.
  void Bind(int& counter) override {
    Clock2D* clock = static_cast<Clock2D*>(GetOwner());
    BindNext(counter, &clock->pos_x);
    BindNext(counter, &clock->pos_y);
    BindNext(counter, &clock->Size);
    BindNext(counter, &clock->Back_Tex);
    BindNext(counter, &clock->Tiled_Back_Tex);
    BindNext(counter, &clock->Sec_Tex);
    BindNext(counter, &clock->Min_Tex);
    BindNext(counter, &clock->Hour_Tex);
  }
};

class Clock2DType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "Clock2D"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasScale() override { return false; }
  bool HasRotation() override { return true; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Clock2D_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Clock2D"; }
  const char* GetCategory() override { return "Screen Saver"; }
  const char* GetButtonCaption() override { return "Clock2D"; }
  SceneNode* Create() override {
    Clock2D* clock = NewNode<Clock2D>();
    clock->Init();
    return clock;
  }
  // The copy draws through the source's quad buffer, as it was made to.
  SceneNode* Clone(SceneNode* source) override {
    Clock2D* clock = static_cast<Clock2D*>(Create());
    *clock = *static_cast<Clock2D*>(source);
    return clock;
  }
  ParamTable* GetParamTable() override { return &table; }

  Clock2DParamTable table;
};

Clock2DType type;

void SetAddressing(D3DTEXTUREADDRESS mode) {
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSU, mode);
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSV, mode);
}

}  // namespace

NodeTypeDesc* Clock2D::Descriptor() { return &type; }

void Clock2D::Init() {
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  sx = sy = sz = 1.0f;
  SetPosition(0.0f, 0.0f, 0.0f);
  transformDirty = 2;
  Size = 0.25f;
  pos_x = 0.5f;
  pos_y = 0.5f;
  quad.Create();
}

void Clock2D::ApplyProperties() {
  backdrop = LoadFileTexture(Back_Tex);
  tiledBackdrop = LoadFileTexture(Tiled_Back_Tex);
  secondHand = LoadFileTexture(Sec_Tex);
  minuteHand = LoadFileTexture(Min_Tex);
  hourHand = LoadFileTexture(Hour_Tex);
}

void Clock2D::Render(float dt, int level) {
  WidgetQuad::BeginPictures();
  const float share = FourByThreeShare();
  // Maps pos_x from the 4:3 area to the whole screen: at 16:9 the share is 0.75, so 0.9 becomes
  // 0.4 * 0.75 + 0.5 = 0.8. The area has full height, so pos_y needs no mapping.
  const float x = (pos_x - 0.5f) * share + 0.5f;
  // Keeps the hand picture square in pixels: at 1920 x 1080 a Size of 0.25 gives a width of
  // 0.140625, or 270 pixels, and a height of 270.
  const float width = share * Size * kHandWidthShare;
  if (g_TextureManager.IsLoaded(backdrop)) DrawBackdrop(share);
  const ClockReading now = ClockReading::Now();
  // Six degrees a minute, with the seconds moving the hand between marks: 15 minutes 30 seconds
  // give 15.5 * 6 = 93 degrees.
  if (g_TextureManager.IsLoaded(minuteHand))
    quad.DrawTurned(minuteHand, x, pos_y, width, Size, (now.minute + now.second / 60.0f) * 6.0f);
  // Thirty degrees an hour plus the minutes' part, so 3:30 gives 105. Twelve o'clock gives 360,
  // the same direction as 0.
  if (g_TextureManager.IsLoaded(hourHand))
    quad.DrawTurned(hourHand, x, pos_y, width, Size, (now.hour + now.minute / 60.0f) * 30.0f);
  // The reading has whole seconds, so this hand jumps 6 degrees at a time.
  if (g_TextureManager.IsLoaded(secondHand))
    quad.DrawTurned(secondHand, x, pos_y, width, Size, now.second * 6.0f);
  WidgetQuad::EndPictures();
}

void Clock2D::OpenPanel(int show) { ShowNodePanel("IDD_Clock2D", show); }

void Clock2D::Release() { RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr); }

NodeTypeDesc* Clock2D::GetDescriptor() { return &type; }

// 1 on a 4:3 screen, 0.75 at 16:9, and above 1 on a screen narrower than 4:3.
float Clock2D::FourByThreeShare() { return (4.0f / 3.0f) / g_RenderDevice.GetAspectRatio(); }

// The side bars show the tiled picture mirrored (u 1..2) beside the
// backdrop; on a 4:3 screen they lie off screen. Without a tiled picture
// the bars are drawn untextured, white, so the clock covers the screen
// whatever its shape.
void Clock2D::DrawBackdrop(float share) const {
  const float left = (1.0f - share) / 2.0f;
  SetAddressing(D3DTADDRESS_MIRROR);
  // With a share of 0.75, left is 0.125: this bar starts at 0.875 and the next ends at 0.125. Both
  // are a full share wide, and the screen edge cuts off the rest.
  quad.Draw(tiledBackdrop, left + share, 0.0f, share, 1.0f, kWhite, 1.0f, 2.0f);
  quad.Draw(tiledBackdrop, left - share, 0.0f, share, 1.0f, kWhite, 1.0f, 2.0f);
  // Clamping keeps filtering at the backdrop's borders from blending in the opposite edge.
  SetAddressing(D3DTADDRESS_CLAMP);
  quad.Draw(backdrop, left, 0.0f, share, 1.0f, kWhite);
  // The hands drawn next are sampled with wrap addressing.
  SetAddressing(D3DTADDRESS_WRAP);
}
