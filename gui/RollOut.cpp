/*
 * Draws a header over a body frame and toggles between two heights when the header is pressed.
 * expandedHeight remembers the full height, while h is rewritten from StackHeight at each draw, so
 * a toggle reaches h with the next Render. A press also captures the mouse until the button is
 * released.
 */
#include "gui/RollOut.h"

#include "gui/GuiSkin.h"

namespace {

// The header is inset this far on the left and twice as far on the right.
const float kHeaderInset = 5.0f;
const float kCaptionX = 25.0f;

}  // namespace

bool RollOut::CanFocus() { return false; }

bool RollOut::ApplySkin(GuiSkin* skin) {
  fontSize = skin->fontSize;
  if (const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName())) {
    back = metrics->FindElement("RollOut_Back");
    border = metrics->FindElement("RollOut_Border");
    headPlus = metrics->FindElement("RollOut_HeadPlus");
    headMinus = metrics->FindElement("RollOut_HeadMinus");
    // The plus header's height serves both states.
    if (headPlus && !headPlus->sprites.empty()) headHeight = headPlus->sprites[0].h;
    if (back) {
      SetMarginsFrom(back);
      // Children start below the header, so its height comes on top of the element's own margin.
      marginTop += headHeight;
    }
  }
  expanded = true;
  pressed = false;
  return true;
}

const char* RollOut::GetTypeName() { return "RollOut"; }

void RollOut::SetWidth(float newW) { w = newW; }

void RollOut::SetHeight(float newH) { h = expandedHeight = newH; }

void RollOut::SetSize(float newW, float newH) {
  w = newW;
  h = expandedHeight = newH;
}

void RollOut::Render(GuiSkin* skin) {
  h = StackHeight();
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  // The body starts halfway down the header. With a header of 20 and h 100 it spans 10 to 100;
  // collapsed it spans 10 to 15, within the header drawn after it.
  float bodyHeight = expanded ? h - headHeight / 2.0f : headHeight / 4.0f;
  GuiRect body{rect.x, rect.y + headHeight / 2.0f, w, bodyHeight};
  skin->DrawElement(back, clip, body, OpaqueWhite, QuadDepth);
  skin->DrawElement(border, clip, body, OpaqueWhite, QuadDepth);
  skin->DrawElement(expanded ? headMinus : headPlus, clip,
                    GuiRect{rect.x + kHeaderInset, rect.y, w - 2.0f * kHeaderInset, headHeight}, OpaqueWhite,
                    QuadDepth);
  skin->DrawText(text, clip, rect.x + kCaptionX, rect.y + (headHeight - fontSize) / 2.0f, fontSize,
                 OpaqueBlack, false, QuadDepth);
}

void RollOut::OnLButtonDown(float px, float py) {
  GuiRect rect = AbsRect();
  // At a width of 200 this accepts x between 5 and 190, edges excluded.
  if (rect.x + kHeaderInset < px && px < rect.x + w - 2.0f * kHeaderInset && rect.y < py &&
      py < rect.y + headHeight) {
    pressed = true;
    expanded = !expanded;
    SetCapture(this);
  }
  BaseWidget::OnLButtonDown(px, py);
}

void RollOut::OnLButtonUp(float px, float py) {
  // Only a press that landed on the header took the capture, so only that one gives it back.
  if (pressed) {
    pressed = false;
    ReleaseCapture(this);
  }
  BaseWidget::OnLButtonUp(px, py);
}

float RollOut::StackHeight() const { return expanded ? expandedHeight : headHeight; }
