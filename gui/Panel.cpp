#include "gui/Panel.h"

#include "gui/GuiSkin.h"

namespace {

const D3DCOLOR kOpaqueWhite = 0xFFFFFFFF;
const float kDepth = 0.75f;

}  // namespace

bool Panel::CanFocus() { return false; }

bool Panel::ApplySkin(GuiSkin* skin) {
  back = border = nullptr;
  const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName());
  if (!metrics) return true;
  back = metrics->FindElement("Panel_Back");
  border = metrics->FindElement("Panel_Border");
  SetMarginsFrom(back);
  return true;
}

const char* Panel::GetTypeName() { return "Panel"; }

void Panel::Render(GuiSkin* skin) {
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  skin->DrawElement(back, clip, rect, kOpaqueWhite, kDepth);
  skin->DrawElement(border, clip, rect, kOpaqueWhite, kDepth);
}
