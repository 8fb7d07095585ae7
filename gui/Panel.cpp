/*
 * Looks up two skin elements by the type name and draws them over the panel's rectangle, the
 * border after the back.
 */
#include "gui/Panel.h"

#include "gui/GuiSkin.h"

bool Panel::CanFocus() { return false; }

bool Panel::ApplySkin(GuiSkin* skin) {
  // Cleared first, so a skin without Panel metrics leaves no element of an earlier skin.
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
  skin->DrawElement(back, clip, rect, OpaqueWhite, QuadDepth);
  skin->DrawElement(border, clip, rect, OpaqueWhite, QuadDepth);
}
