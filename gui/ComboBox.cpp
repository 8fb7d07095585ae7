/*
 * Opens and closes a drop-down by growing the widget's own height: the press that opens adds
 * ListHeight to h, and the press that closes takes it off again. The rest works back from that, so
 * the list's top is the bottom edge less ListHeight and the box's height comes from ClosedHeight.
 * ApplySkin must run first, since it sets the row and list heights that hit testing, layout and
 * drawing share.
 */
#include "gui/ComboBox.h"

#include <algorithm>

#include "gui/GuiSkin.h"
#include "platform/system/FloatToInteger.h"

namespace {

const float kListDepth = 0.6f;
// The pressed arrow of an open box lies over everything.
const float kPressedArrowDepth = 0.0f;
// With rows of 16 the list is 6 * 16 + 3 = 99 high, so UpdateLayout still counts six whole rows
// while the bottom margin is at most 3.
const float kListPadding = 3.0f;

}  // namespace

// While open the list reaches past the parent's client area.
GuiRect ComboBox::GetClipRect(bool inset) {
  if (!IsOpen) return BaseWidget::GetClipRect(inset);
  GuiRect rect = AbsRect();
  if (inset) {
    rect.x += marginLeft;
    rect.y += marginTop;
    rect.w -= marginLeft + marginRight;
    rect.h -= marginTop + marginBottom;
  }
  return rect;
}

bool ComboBox::ApplySkin(GuiSkin* skin) {
  ScrollBar::Embed(this, skin)->depth = kListDepth;
  RowHeight = PositiveRowHeight(skin->fontSize, skin->fontSize);
  ListHeight = ListRows * RowHeight + kListPadding;
  UpdateLayout();
  IsOpen = ArrowPressed = false;
  const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName());
  // A skin without metrics for this type still counts as success; the elements, margins and arrow
  // width keep what they had.
  if (!metrics) return true;
  back = metrics->FindElement("ComboBox_Back");
  border = metrics->FindElement("ComboBox_Border");
  arrow = metrics->FindElement("ComboBox_Arrow");
  arrowSel = metrics->FindElement("ComboBox_ArrowSel");
  listBack = metrics->FindElement("ComboBox_ListBack");
  listBorder = metrics->FindElement("ComboBox_ListBorder");
  listSel = metrics->FindElement("ComboBox_ListSel");
  SetText("Select color");
  SetMarginsFrom(back);
  if (arrow && !arrow->sprites.empty()) ArrowWidth = arrow->sprites[0].w;
  return true;
}

const char* ComboBox::GetTypeName() { return "ComboBox"; }

void ComboBox::Render(GuiSkin* skin) {
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  DrawBox(skin, rect, clip);
  if (IsOpen) DrawList(skin, rect, clip);
}

// Hovering over the open list's rows selects.
void ComboBox::OnMouseMove(float px, float py) {
  if (IsOpen) {
    GuiRect rect = AbsRect();
    float listTop = rect.y + h - ListHeight;
    bool across = rect.x + marginRight < px && px < rect.x + w - ArrowWidth - marginRight;
    bool along = listTop + marginTop < py && py < rect.y + h - marginBottom;
    if (across && along && !Items.empty()) {
      // With the list's top at 100, a top margin of 2, rows of 16 and FirstRow 3, py 140 gives 38
      // / 16, cut to 2, so row 5. The min puts the blank space under a short list on the last
      // item.
      int row = FirstRow() + TruncateToInteger((py - listTop - marginTop) / RowHeight);
      selection = std::min(row, static_cast<int>(Items.size()) - 1);
    }
  }
  BaseWidget::OnMouseMove(px, py);
}

// Hovering has already changed the selection by the time the list closes, so the value at opening
// is kept to decide whether to report. A press outside the box leaves the last row hovered
// selected. A press on the bar changes neither the state nor the height.
void ComboBox::OnLButtonDown(float px, float py) {
  if (!IsOpen) {
    SelectionAtOpen = selection;
    h += ListHeight;
    IsOpen = ArrowPressed = true;
    SetCapture(this);
  } else if (!OnBar(px, py)) {
    h -= ListHeight;
    IsOpen = false;
    if (selection != SelectionAtOpen) Report(kEventListChosen);
  }
  BaseWidget::OnLButtonDown(px, py);
}

// An open list keeps the capture, so the next press anywhere closes it.
void ComboBox::OnLButtonUp(float px, float py) {
  if (IsOpen) {
    // Reached on the release of the opening click and of a press on the bar; the list stays open
    // after both.
    ArrowPressed = false;
  } else {
    ReleaseCapture(this);
  }
  BaseWidget::OnLButtonUp(px, py);
}

void ComboBox::OnMouseWheel(float delta) {}

// The bar lies directly below the closed box, along the list.
void ComboBox::UpdateLayout() {
  int visibleRows = TruncateToInteger((ListHeight - marginBottom) / RowHeight);
  if (ScrollBar* bar = ScrollBar::EmbeddedIn(this)) {
    bar->FitRows(this, ClosedHeight(), ListHeight - marginTop - marginBottom, GetItemCount(), visibleRows);
  }
}

// Relies on ListHeight still being the amount added at opening: a box of 24 with a list of 99 has
// h 123 while open and gives 24 here.
float ComboBox::ClosedHeight() const { return IsOpen ? h - ListHeight : h; }

void ComboBox::DrawBox(GuiSkin* skin, const GuiRect& rect, const GuiRect& clip) {
  GuiRect box{rect.x, rect.y, w, ClosedHeight()};
  skin->DrawElement(back, clip, box, OpaqueWhite, QuadDepth);
  if (HasRow(selection)) {
    // Centred in the closed part: a box of 24 with rows of 16 puts the row 4 below the top.
    float rowY = rect.y + (box.h - RowHeight) / 2.0f;
    if (focused) {
      skin->DrawElement(listSel, clip, GuiRect{rect.x, rowY, w - marginLeft - marginRight, RowHeight},
                        OpaqueWhite, QuadDepth);
    }
    skin->DrawText(Items[selection].c_str(), clip, rect.x + marginLeft + TextIndent, rowY, RowHeight,
                   OpaqueBlack, false, QuadDepth);
  }
  float arrowDepth = IsOpen && ArrowPressed ? kPressedArrowDepth : QuadDepth;
  skin->DrawElement(ArrowPressed ? arrowSel : arrow, clip,
                    GuiRect{rect.x + w - ArrowWidth - marginRight, rect.y + marginTop, ArrowWidth,
                            box.h - marginTop - marginBottom},
                    OpaqueWhite, arrowDepth);
  skin->DrawElement(border, clip, box, OpaqueWhite, QuadDepth);
}

void ComboBox::DrawList(GuiSkin* skin, const GuiRect& rect, const GuiRect& clip) {
  float listTop = rect.y + h - ListHeight;
  GuiRect list{rect.x, listTop, w, ListHeight};
  float top = listTop + marginTop;
  skin->DrawElement(listBack, clip, list, OpaqueWhite, kListDepth);
  if (HasRow(selection)) {
    skin->DrawElement(listSel, clip,
                      GuiRect{rect.x + marginLeft, top + (selection - FirstRow()) * RowHeight,
                              w - marginLeft - marginRight, RowHeight},
                      OpaqueWhite, kListDepth);
  }
  skin->DrawElement(listBorder, clip, list, OpaqueWhite, kListDepth);
  DrawRows(skin, clip, rect.x + marginLeft + TextIndent, top, kListDepth);
}
