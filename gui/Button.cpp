/*
 * Draws a button from its state and turns mouse and key input into events for its owner. Input
 * handlers change pushed and checked; Render then picks a look or a strip quarter from those and
 * from the enabled, hover and focused flags, so nothing about the appearance is stored. ApplySkin
 * supplies the elements and colours that the text styles use, while the image styles draw the
 * texture given to SetImage. ApplySkin resets the style and centring, so both must be set again
 * after each skinning.
 */
#include "gui/Button.h"

#include "engine/input/InputDevice.h"
#include "gui/GuiSkin.h"

namespace {

// The four states of an image strip, each a quarter of its height.
const float kQuarter = 0.25f;
const int kNormalQuarter = 0, kCoveredQuarter = 1, kPushedQuarter = 2, kDisabledQuarter = 3;

bool Struck(int key) { return g_InputDevice.IsKeyDown(key, InputDevice::kKeyStruck); }

}  // namespace

bool Button::CanFocus() { return buttonStyle == kTextPush; }

bool Button::ApplySkin(GuiSkin* skin) {
  pushed = false;
  centreText = false;
  buttonStyle = kTextPush;
  // Cleared before the lookup, so a skin without metrics for this type leaves no pointer into an
  // earlier skin. The colours and the text offset keep their values in that case.
  normalElement = disabledElement = pushedElement = activeElement = coveredElement = nullptr;
  const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName());
  if (!metrics) return true;
  textColour = metrics->GetColor("text_color");
  disabledTextColour = metrics->GetColor("text_disabled_color");
  pushedTextColour = metrics->GetColor("text_pressed_color");
  activeTextColour = metrics->GetColor("text_active_color");
  coveredTextColour = metrics->GetColor("text_covered_color");
  textOffsetX = metrics->GetFloat("Text_offset_x");
  normalElement = metrics->FindElement("Button");
  disabledElement = metrics->FindElement("ButtonDisabled");
  pushedElement = metrics->FindElement("ButtonPushed");
  activeElement = metrics->FindElement("ButtonActive");
  coveredElement = metrics->FindElement("ButtonCovered");
  return true;
}

const char* Button::GetTypeName() { return "Button"; }

// The caption is drawn after the element so that it lies on top. A style outside the four draws
// nothing.
void Button::Render(GuiSkin* skin) {
  if (buttonStyle == kTextPush || buttonStyle == kTextToggle) {
    Look look = buttonStyle == kTextPush ? PushLook() : ToggleLook();
    skin->DrawElement(look.element, GetClipRect(false), AbsRect(), Tint(), QuadDepth);
    DrawCaption(skin, look);
    return;
  }
  if (buttonStyle != kImagePush && buttonStyle != kImageToggle) return;
  float v1 = 0.0f, v2 = 0.0f;
  if (!ImageQuarter(v1, v2)) return;
  D3DCOLOR tint = Tint();
  // The region spans the strip's full width and one quarter of its height, with the same tint at
  // all four corners.
  skin->DrawImageRegion(GetClipRect(false), AbsRect(), tint, tint, tint, tint, image, 0.0f, v1, 1.0f, v2,
                        QuadDepth);
}

void Button::SetImage(TextureHandle newImage) { image = newImage; }
TextureHandle Button::GetImage() { return image; }
void Button::SetStyle(int newStyle) { buttonStyle = newStyle; }
int Button::GetStyle() { return buttonStyle; }
void Button::SetCenterText(bool flag) { centreText = flag; }
bool Button::GetCenterText() { return centreText; }

void Button::OnLButtonDown(float px, float py) {
  pushed = true;
  Report(kEventLeftPress);
  // The flip comes after the report, so code run from within Report still reads the old value. It
  // happens on the press, and the release leaves checked alone.
  if (buttonStyle == kTextToggle || buttonStyle == kImageToggle) checked = checked == 0 ? 1 : 0;
  SetCapture(this);
  BaseWidget::OnLButtonDown(px, py);
}

void Button::OnLButtonUp(float px, float py) {
  pushed = false;
  Report(kEventLeftRelease);
  ReleaseCapture(this);
  BaseWidget::OnLButtonUp(px, py);
}

// Shares the pushed flag with the left button, so it looks the same on screen, but never flips a
// toggle.
void Button::OnRButtonDown(float px, float py) {
  pushed = true;
  Report(kEventRightPress);
  SetCapture(this);
  BaseWidget::OnRButtonDown(px, py);
}

void Button::OnRButtonUp(float px, float py) {
  pushed = false;
  Report(kEventRightRelease);
  ReleaseCapture(this);
  BaseWidget::OnRButtonUp(px, py);
}

// Every key is tested in the same step, so Down then Enter both act.
void Button::OnKeyInput() {
  // Moving the focus needs a parent; the three reports below do not.
  if (Struck(DIK_DOWN) && parent) parent->FocusNext();
  if (Struck(DIK_UP) && parent) parent->FocusPrev();
  if (Struck(DIK_RETURN)) Report(kEventEnter);
  if (Struck(DIK_LEFT)) Report(kEventLeftArrow);
  if (Struck(DIK_RIGHT)) Report(kEventRightArrow);
}

// Style 0: disabled, pushed, covered, focused, normal, first match.
Button::Look Button::PushLook() const {
  if (!enabled) return {disabledElement, &disabledTextColour};
  if (pushed) return {pushedElement, &pushedTextColour};
  if (hover) return {coveredElement, &coveredTextColour};
  if (focused) return {activeElement, &activeTextColour};
  return {normalElement, &textColour};
}

// Style 2: a checked toggle shows pushed (covered under the mouse); an
// unchecked one ranks focus above hover.
Button::Look Button::ToggleLook() const {
  if (!enabled) return {disabledElement, &disabledTextColour};
  if (checked == 1)
    return hover ? Look{coveredElement, &coveredTextColour} : Look{pushedElement, &pushedTextColour};
  // Reached with checked at 0 or at any value other than 1, unlike the image toggle, which draws
  // nothing for other values.
  if (pushed) return {pushedElement, &pushedTextColour};
  if (focused) return {activeElement, &activeTextColour};
  if (hover) return {coveredElement, &coveredTextColour};
  return {normalElement, &textColour};
}

// A push button ignores checked and an unchecked toggle behaves like one. A checked toggle shows
// the pushed quarter until the mouse covers it. On false, v1 and v2 are left as they were.
bool Button::ImageQuarter(float& v1, float& v2) const {
  int quarter = kNormalQuarter;
  if (!enabled) {
    quarter = kDisabledQuarter;
  } else if (buttonStyle == kImagePush || checked == 0) {
    quarter = pushed ? kPushedQuarter : hover ? kCoveredQuarter : kNormalQuarter;
  } else if (checked == 1) {
    quarter = hover ? kCoveredQuarter : kPushedQuarter;
  } else {
    return false;
  }
  // The pushed quarter, 2, runs from 0.5 to 0.75.
  v1 = quarter * kQuarter;
  v2 = v1 + kQuarter;
  return true;
}

// The colour comes from the same Look as the element, so caption and background cannot show
// different states. The text offset applies only to a caption that is not centred.
void Button::DrawCaption(GuiSkin* skin, const Look& look) {
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  D3DCOLOR colour = Tint(*look.textColour);
  if (centreText) {
    skin->DrawTextCentered(text, clip, rect, skin->fontSize, colour, QuadDepth);
  } else {
    skin->DrawText(text, clip, rect.x + textOffsetX, rect.y, skin->fontSize, colour, false, QuadDepth);
  }
}
