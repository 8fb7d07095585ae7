/*
 * Turns arrow presses and thumb drags into a position within a range, and draws the thumb where
 * that position falls. SetRange invalidates the thumb length, and the next Render or mouse move
 * measures it again from the bar's size. Travel, the track left over by the thumb, converts both
 * ways: position to pixels when drawing, pointer movement to position when dragging. The static
 * helpers and FitRows serve widgets that own a bar as their first child.
 */
#include "gui/ScrollBar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/GuiSkin.h"

namespace {

const int kSkinnedRange = 100;

// An element with too few sprites is marked invalid, so a valid one has the sprites[0] that
// ApplySkin reads.
bool IsValid(const SkinElement* element) { return element && element->drawType != kDrawInvalid; }

}  // namespace

bool ScrollBar::CanFocus() { return false; }

bool ScrollBar::ApplySkin(GuiSkin* skin) {
  hArrowSize = vArrowSize = 0.0f;
  SetRange(kSkinnedRange);
  dragging = false;
  const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName());
  if (!metrics) return true;
  hBack = metrics->FindElement("ScrollH_Back");
  hThumb = metrics->FindElement("ScrollH_Thumb");
  hThumbSel = metrics->FindElement("ScrollH_ThumbSel");
  hLeftArrow = metrics->FindElement("ScrollH_LeftA");
  hRightArrow = metrics->FindElement("ScrollH_RightA");
  vBack = metrics->FindElement("ScrollV_Back");
  vThumb = metrics->FindElement("ScrollV_Thumb");
  vThumbSel = metrics->FindElement("ScrollV_ThumbSel");
  vUpArrow = metrics->FindElement("ScrollV_UpA");
  vDownArrow = metrics->FindElement("ScrollV_DownA");
  if (IsValid(hLeftArrow)) hArrowSize = hLeftArrow->sprites[0].w;
  if (IsValid(vUpArrow)) vArrowSize = vUpArrow->sprites[0].h;
  // The horizontal size holds until SetStyle is called, so a vertical bar needs SetStyle after
  // skinning.
  arrowSize = hArrowSize;
  return true;
}

const char* ScrollBar::GetTypeName() { return "ScrollBar"; }

void ScrollBar::Render(GuiSkin* skin) {
  // Measured this late because the length depends on the bar's size, which owners set after
  // skinning.
  if (thumbLength == -1.0f) UpdateThumb();
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  // A bar 100 long with arrows of 10 and range 20 has a thumb of 60 and a travel of 20; position 5
  // puts the thumb at 10 + 5 = 15. Range 0 skips the division and rests the thumb against the
  // first arrow.
  float thumbStart = arrowSize + (range != 0 ? Travel() * position / range : 0.0f);
  if (style == Vertical) {
    skin->DrawElement(vBack, clip, rect, OpaqueWhite, depth);
    skin->DrawElement(vUpArrow, clip, GuiRect{rect.x, rect.y, w, arrowSize}, OpaqueWhite, depth);
    skin->DrawElement(vDownArrow, clip, GuiRect{rect.x, rect.y + h - arrowSize, w, arrowSize}, OpaqueWhite,
                      depth);
    skin->DrawElement(dragging ? vThumbSel : vThumb, clip,
                      GuiRect{rect.x, rect.y + thumbStart, w, thumbLength}, OpaqueWhite, depth);
  } else if (style == Horizontal) {
    skin->DrawElement(hBack, clip, rect, OpaqueWhite, depth);
    skin->DrawElement(hLeftArrow, clip, GuiRect{rect.x, rect.y, arrowSize, h}, OpaqueWhite, depth);
    skin->DrawElement(hRightArrow, clip, GuiRect{rect.x + w - arrowSize, rect.y, arrowSize, h}, OpaqueWhite,
                      depth);
    skin->DrawElement(dragging ? hThumbSel : hThumb, clip,
                      GuiRect{rect.x + thumbStart, rect.y, thumbLength, h}, OpaqueWhite, depth);
  }
}

void ScrollBar::SetStyle(int newStyle) {
  style = newStyle;
  if (newStyle == Horizontal) arrowSize = hArrowSize;
  if (newStyle == Vertical) arrowSize = vArrowSize;
}

// Callers that want to keep the position must read it before and set it again after, as
// RollOutCl::LayOut does. Changing the bar's size alone does not measure the thumb again; this
// call does.
void ScrollBar::SetRange(int newRange) {
  range = newRange;
  position = 0;
  thumbLength = -1.0f;
}

int ScrollBar::GetRange() { return range; }

// The lower bound is applied last, so even a negative range gives 0.
void ScrollBar::SetValue(int value) { position = std::max(std::min(value, range), 0); }

int ScrollBar::GetValue() { return position; }

void ScrollBar::OnMouseMove(float px, float py) {
  if (!enabled) return;
  if (thumbLength == -1.0f) UpdateThumb();
  if (!dragging) return;
  float along = style == Vertical ? py : px;
  float travel = Travel();
  if (travel > 0.0f && range > 0) {
    // The step is truncated, then the position kept to 0..range, in double
    // so that no step overflows an int.
    double step = std::trunc(static_cast<double>(range) / travel * (along - lastDrag));
    SetValue(static_cast<int>(std::max(std::min(position + step, static_cast<double>(range)), 0.0)));
  }
  lastDrag = along;
  Report(kEventValueChanged);
}

void ScrollBar::OnLButtonDown(float px, float py) {
  if (!enabled) return;
  if (style != Vertical && style != Horizontal) {
    BaseWidget::OnLButtonDown(px, py);
    return;
  }
  // A press on an arrow ends here, without a drag or a mouse capture.
  if (StepOnArrow(px, py)) {
    BaseWidget::OnLButtonDown(px, py);
    return;
  }
  // The drag is relative: the press only records where it began, and the thumb does not jump to
  // the pointer.
  lastDrag = style == Vertical ? py : px;
  dragging = true;
  Report(kEventValueChanged);
  SetCapture(this);
  BaseWidget::OnLButtonDown(px, py);
}

void ScrollBar::OnLButtonUp(float px, float py) {
  if (!enabled) return;
  dragging = false;
  ReleaseCapture(this);
  BaseWidget::OnLButtonUp(px, py);
}

void ScrollBar::OnDoubleClick(float px, float py) {
  if (enabled) StepOnArrow(px, py);
  BaseWidget::OnDoubleClick(px, py);
}

void ScrollBar::OnTripleClick(float px, float py) {
  if (enabled) StepOnArrow(px, py);
  BaseWidget::OnTripleClick(px, py);
}

// A bar 200 long with arrows of 10 gets a thumb of 80 at range 100; at range 170 the remaining 10
// is raised to 30.
void ScrollBar::UpdateThumb() { thumbLength = std::max(Length() - 2.0f * arrowSize - range, MinThumbLength); }

ScrollBar* ScrollBar::EmbeddedIn(BaseWidget* owner) {
  // Null until the owner has been skinned, so callers must test for it. The type name check guards
  // the cast.
  BaseWidget* first = owner->GetChild(0);
  if (!first || strcmp(first->GetTypeName(), "ScrollBar") != 0) return nullptr;
  return static_cast<ScrollBar*>(first);
}

ScrollBar* ScrollBar::Embed(BaseWidget* owner, GuiSkin* skin) {
  ScrollBar* bar = new ScrollBar();
  // EmbeddedIn looks only at child 0, so the owner must have no children yet when this runs.
  owner->AddChild(bar);
  bar->SetId(owner->GetId());
  bar->ApplySkin(skin);
  // Must follow ApplySkin, which sets arrowSize to the horizontal arrow's.
  bar->SetStyle(Vertical);
  bar->SetText("");
  bar->Show();
  return bar;
}

void ScrollBar::FitRows(BaseWidget* owner, float top, float length, int rows, int visibleRows) {
  SetPos(owner->w - owner->marginLeft - owner->marginRight - hArrowSize, top);
  SetSize(hArrowSize, length);
  // With 12 rows of which 8 fit, the range is 4: at position 4 the rows 4 to 11 show.
  int overflow = rows - visibleRows;
  if (overflow < 1) {
    SetRange(0);
    Hide();
    return;
  }
  SetRange(overflow);
  Show();
}

float ScrollBar::Length() const { return style != Horizontal ? h : w; }

// Valid only once the thumb is measured. It can be zero or negative on a short bar because the
// thumb has a minimum length, hence the check in OnMouseMove.
float ScrollBar::Travel() const { return Length() - 2.0f * arrowSize - thumbLength; }

bool ScrollBar::StepOnArrow(float px, float py) {
  if (style != Vertical && style != Horizontal) return false;
  GuiRect rect = AbsRect();
  int step = 0;
  if (style == Vertical) {
    if (rect.x < px && px < rect.x + w) {
      if (rect.y < py && py < rect.y + arrowSize) step = -1;
      if (rect.y + h - arrowSize < py && py < rect.y + h) step = 1;
    }
  } else if (rect.y < py && py < rect.y + h) {
    if (rect.x < px && px < rect.x + arrowSize) step = -1;
    if (rect.x + w - arrowSize < px && px < rect.x + w) step = 1;
  }
  if (step != 0) SetValue(position + step);
  // True even when the position was already at its end, so a press on an arrow there does not turn
  // into a drag.
  return step != 0;
}
