/*
 * Draws a track with ticks, marks and a thumb, and lets the mouse drag either the value or one
 * mark. A press converts x to a value with ValueAt, picks a mark at that value or else the thumb,
 * and passes the target to MoveTo; each later move while the button is down repeats the last step.
 * DraggedMark, -1 for the thumb, carries that choice until release. TrackX is the opposite
 * mapping, used for drawing.
 */
#include "gui/Slider.h"

#include <algorithm>
#include <cstdio>

#include "engine/input/InputDevice.h"
#include "gui/GuiSkin.h"

namespace {

const int kSkinnedRange = 100;
const float kDefaultThumbSize = 10.0f;
const float kTickY = 5.0f;
const float kLabelX = -2.0f;
const float kLabelY = 20.0f;
const float kMarkY = 7.0f;

bool IsValid(const SkinElement* element) { return element && element->drawType != kDrawInvalid; }

// The first sprite's size of a valid element.
void TakeSpriteSize(const SkinElement* element, float& w, float& h) {
  // An invalid element leaves the sizes as they were, which keeps the thumb at its default of 10.
  if (!IsValid(element)) return;
  w = element->sprites[0].w;
  h = element->sprites[0].h;
}

}  // namespace

bool Slider::CanFocus() { return false; }

bool Slider::ApplySkin(GuiSkin* skin) {
  const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName());
  MarkFontColor = metrics ? metrics->GetColor("mark_font_color") : Color4();
  // Reset before the metrics check, so a slider without metrics still gets a usable range and
  // thumb.
  Range = kSkinnedRange;
  Value = 0;
  ThumbWidth = ThumbHeight = kDefaultThumbSize;
  DraggingThumb = false;
  DraggedMark = -1;
  if (!metrics) return true;
  BackOffsetY = metrics->GetFloat("Back_offset_y");
  bottom = metrics->FindElement("SliderBottom");
  over = metrics->FindElement("SliderOver");
  thumb = metrics->FindElement("SliderThumb");
  mark = metrics->FindElement("SliderMark");
  thinMark = metrics->FindElement("SliderThinMark");
  TakeSpriteSize(thumb, ThumbWidth, ThumbHeight);
  TakeSpriteSize(mark, MarkWidth, MarkHeight);
  TakeSpriteSize(thinMark, TickWidth, TickHeight);
  return true;
}

const char* Slider::GetTypeName() { return "Slider"; }

void Slider::Render(GuiSkin* skin) {
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  D3DCOLOR tint = Tint();
  DrawTicks(skin, rect, clip);
  GuiRect track{rect.x, rect.y + BackOffsetY, w, h};
  skin->DrawElement(bottom, clip, track, tint, QuadDepth);
  // The filled part ends at the thumb's centre: with w 110, a thumb of 10 and value 50 of 100, it
  // is 50 + 5 = 55 wide.
  track.w = TrackX(Value) + ThumbWidth / 2.0f;
  skin->DrawElement(over, clip, track, tint, QuadDepth);
  for (int at : Marks) {
    skin->DrawElement(mark, clip, GuiRect{rect.x + TrackX(at), rect.y + kMarkY, MarkWidth, MarkHeight}, tint,
                      QuadDepth);
  }
  // A disabled slider shows its track and marks but no thumb.
  if (!enabled) return;
  skin->DrawElement(thumb, clip, GuiRect{rect.x + TrackX(Value), rect.y, ThumbWidth, ThumbHeight}, tint,
                    QuadDepth);
}

void Slider::SetRange(int newRange) {
  // Lowering the range pulls the value down with it; the marks keep their values.
  Range = newRange;
  if (newRange < Value) Value = newRange;
}

int Slider::GetRange() { return Range; }

void Slider::SetValue(int newValue) { Value = std::max(std::min(newValue, Range), 0); }

int Slider::GetValue() { return Value; }

void Slider::AddMark(int at) {
  // Marks stay in the order they were added, and GetMark's index follows it. MoveTo treats the
  // mark before as a lower bound, so they should be added in ascending order.
  if (std::find(Marks.begin(), Marks.end(), at) == Marks.end()) Marks.push_back(at);
}

int Slider::GetMark(int index) {
  return index >= 0 && index < static_cast<int>(Marks.size()) ? Marks[index] : -1;
}

void Slider::RemoveMark(int at) {
  auto found = std::find(Marks.begin(), Marks.end(), at);
  if (found != Marks.end()) Marks.erase(found);
}

void Slider::ClearMarks() { Marks.clear(); }

void Slider::OnMouseMove(float px, float py) {
  if (enabled && DraggingThumb) MoveTo(ValueAt(px));
  BaseWidget::OnMouseMove(px, py);
}

// The last mark at the value under the pointer is picked up, else the thumb.
void Slider::OnLButtonDown(float px, float py) {
  if (!enabled) return;
  int target = ValueAt(px);
  DraggedMark = -1;
  for (size_t i = 0; i < Marks.size(); ++i) {
    if (Marks[i] == target) DraggedMark = static_cast<int>(i);
  }
  // DraggedMark must be settled first, since MoveTo reads it to decide what moves. Pressing a mark
  // therefore reports at once with the mark still in place, while pressing elsewhere makes the
  // value jump to the pointer.
  MoveTo(target);
  DraggingThumb = true;
  SetCapture(this);
}

void Slider::OnLButtonUp(float px, float py) {
  // The drag ends even if the slider was disabled meanwhile; only the base call depends on
  // enabled.
  DraggingThumb = false;
  DraggedMark = -1;
  ReleaseCapture(this);
  if (enabled) BaseWidget::OnLButtonUp(px, py);
}

// Maps x over the track less half a thumb; rounds to the nearest value.
int Slider::ValueAt(float px) {
  float ax = 0.0f, ay = 0.0f;
  GetAbsPos(ax, ay);
  float d = px - ax - ThumbWidth / 2.0f;
  if (d < 0.0f || Range <= 0) return 0;
  float span = w - ThumbWidth / 2.0f;
  // With w 105, a thumb of 10 and Range 100 the span is 100: x 42.3 from the left edge gives d
  // 37.3, then 37.8, cut to 37. A slider no wider than half a thumb has no span to divide by and
  // answers the full range.
  double t = span > 0.0f ? std::min(d / span, 1.0f) : 1.0;
  return static_cast<int>(std::min(t * Range + 0.5, static_cast<double>(Range)));
}

void Slider::MoveTo(int target) {
  if (DraggedMark < 0) {
    Value = target;
    Report(kEventValueChanged);
    return;
  }
  size_t i = static_cast<size_t>(DraggedMark);
  // A mark stays at least 1 above the one before it: with marks 10, 20 and 30, dragging the second
  // to 8 puts it at 11.
  if (i > 0 && target <= Marks[i - 1]) target = Marks[i - 1] + 1;
  if (g_InputDevice.IsKeyDown(DIK_LSHIFT, InputDevice::kKeyHeld) ||
      g_InputDevice.IsKeyDown(DIK_RSHIFT, InputDevice::kKeyHeld)) {
    // Taken before Marks[i] is overwritten. With Shift held, dragging 20 to 25 also moves the
    // following 30 to 35, so the gaps after the dragged mark are kept.
    int shift = target - Marks[i];
    for (size_t j = i + 1; j < Marks.size(); ++j) Marks[j] += shift;
  }
  Marks[i] = target;
  Report(kEventMarkMoved);
}

// The left edge of a thumb standing at this value. The product is a float before the division, so
// no fraction is lost to integer arithmetic.
float Slider::TrackX(int at) const { return Range > 0 ? (w - ThumbWidth) * at / Range : 0.0f; }

// A tick and its label every TickStep units; one tick at 0 for range 0.
void Slider::DrawTicks(GuiSkin* skin, const GuiRect& rect, const GuiRect& clip) {
  // If TickStep were 10, a range of 95 would give 10 ticks, 0 to 90; the end gets a tick only when
  // it is a multiple of the step.
  int ticks = Range > 0 ? 1 + Range / TickStep : 1;
  D3DCOLOR labelColour = Tint(MarkFontColor);
  for (int i = 0; i < ticks; ++i) {
    // Half a thumb further right, so that the tick lines up with the thumb's centre.
    float tickX = rect.x + TrackX(TickStep * i) + ThumbWidth / 2.0f;
    skin->DrawElement(thinMark, clip, GuiRect{tickX, rect.y + kTickY, TickWidth, TickHeight}, Tint(),
                      QuadDepth);
    // The longest int takes 11 characters and a terminator, so no label is cut.
    char label[16];
    snprintf(label, sizeof label, "%i", TickStep * i);
    skin->DrawText(label, clip, tickX + kLabelX, rect.y + kLabelY, skin->fontSize, labelColour, false,
                   QuadDepth);
  }
}
