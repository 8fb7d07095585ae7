/*
 * Restacks its rollouts at each draw, from their current heights and the scroll bar's position. It
 * writes the rollouts' places and widths directly and then derives the bar's range from the
 * stack's total height, so toggling or hiding a rollout needs no notice to the collector.
 */
#include "gui/RollOutCl.h"

#include <cstring>

#include "gui/GuiSkin.h"
#include "gui/RollOut.h"
#include "gui/ScrollBar.h"
#include "platform/system/FloatToInteger.h"

bool RollOutCl::CanFocus() { return false; }

bool RollOutCl::ApplySkin(GuiSkin* skin) {
  ScrollBar::Embed(this, skin);
  const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName());
  if (!metrics) return true;
  back = metrics->FindElement("RollOutCl_Back");
  border = metrics->FindElement("RollOutCl_Border");
  SetMarginsFrom(back);
  return true;
}

const char* RollOutCl::GetTypeName() { return "RollOutCl"; }

void RollOutCl::Render(GuiSkin* skin) {
  LayOut();
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  skin->DrawElement(back, clip, rect, OpaqueWhite, QuadDepth);
  skin->DrawElement(border, clip, rect, OpaqueWhite, QuadDepth);
}

// The range change sends the bar's position back to 0; it is put back,
// within the new range.
void RollOutCl::LayOut() {
  ScrollBar* bar = ScrollBar::EmbeddedIn(this);
  if (!bar) return;
  int position = bar->GetValue();
  bar->SetPos(w - marginLeft - marginRight - bar->hArrowSize, 0.0f);
  bar->SetSize(bar->hArrowSize, h - marginTop - marginBottom);
  float stackY = Gap;
  // Child 0 is the scroll bar. The type name check is what makes the cast below valid.
  for (size_t i = 1; i < children.size(); ++i) {
    if (strcmp(children[i]->GetTypeName(), "RollOut") != 0) continue;
    RollOut* rollOut = static_cast<RollOut*>(children[i]);
    rollOut->SetWidth(w - 2.0f * Gap - marginLeft - marginRight - bar->GetWidth());
    rollOut->SetX(Gap);
    if (!rollOut->IsVisible()) continue;
    // Rollouts of 100 and 20 at position 30 land at y -25 and 80, and stackY ends at 135; a bar
    // 100 high then gets range 35.
    rollOut->SetY(stackY - position);
    stackY += rollOut->StackHeight() + Gap;
  }
  bar->SetRange(bar->GetHeight() < stackY ? TruncateToInteger(TruncateToInteger(stackY) - bar->GetHeight())
                                          : 0);
  bar->SetValue(position);
}
