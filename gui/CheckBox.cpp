/*
 * Draws a check box with its caption and flips checked when a press lands on the box. ApplySkin
 * takes the box size from the check sprite, and BoxRect turns it into the one rectangle used for
 * both drawing and hit testing, so what is seen is what can be pressed.
 */
#include "gui/CheckBox.h"

#include "gui/GuiSkin.h"

bool CheckBox::ApplySkin(GuiSkin* skin) {
  const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName());
  if (!metrics) return true;
  checkElement = metrics->FindElement("CheckBox_check");
  uncheckElement = metrics->FindElement("CheckBox_uncheck");
  // Without a sprite the box keeps its earlier size, at first 0 by 0.
  if (checkElement && !checkElement->sprites.empty()) {
    boxW = checkElement->sprites[0].w;
    boxH = checkElement->sprites[0].h;
  }
  return true;
}

const char* CheckBox::GetTypeName() { return "CheckBox"; }

void CheckBox::Render(GuiSkin* skin) {
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  skin->DrawElement(checked != 0 ? checkElement : uncheckElement, clip, BoxRect(), OpaqueWhite, QuadDepth);
  // Centres the text line on the widget's height: a height of 0.06 and a font size of 0.02 put it
  // 0.02 below the top.
  skin->DrawText(text, clip, rect.x + boxW, rect.y + h / 2.0f - skin->fontSize / 2.0f, skin->fontSize,
                 OpaqueBlack, false, QuadDepth);
}

// The box's edges count as the box.
void CheckBox::OnLButtonDown(float px, float py) {
  GuiRect box = BoxRect();
  if (px < box.x || px > box.x + box.w || py < box.y || py > box.y + box.h) return;
  Report(kEventLeftPress);
  checked = checked == 0 ? 1 : 0;
  SetCapture(this);
  BaseWidget::OnLButtonDown(px, py);
}

// Only the release that ends a press on the box: the box holds the capture.
void CheckBox::OnLButtonUp(float px, float py) {
  if (parent && parent->capture == this) {
    Report(kEventLeftRelease);
    ReleaseCapture(this);
  }
  // The base class gets the release whether or not it ended a press here.
  BaseWidget::OnLButtonUp(px, py);
}

GuiRect CheckBox::BoxRect() {
  GuiRect rect = AbsRect();
  return GuiRect{rect.x, rect.y + h / 2.0f - boxH / 2.0f, boxW, boxH};
}
