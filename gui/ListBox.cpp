/*
 * Draws text rows between a skinned back and border, and turns clicks and wheel steps into
 * selection changes. Rendering and hit testing both count from FirstRow, the scroll bar's
 * position, so they agree on which row is where. UpdateLayout sets that bar's range, and SelectRow
 * is where the input handlers change the selection.
 */
#include "gui/ListBox.h"

#include <algorithm>

#include "gui/GuiSkin.h"
#include "platform/system/FloatToInteger.h"

bool ListBox::ApplySkin(GuiSkin* skin) {
  ScrollBar::Embed(this, skin);
  // UpdateLayout divides by RowHeight and looks for the bar, so both are set up before it, even
  // for a skin without ListBox metrics.
  RowHeight = PositiveRowHeight(0.0f, skin->fontSize);
  UpdateLayout();
  const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName());
  if (!metrics) return true;
  RowHeight = PositiveRowHeight(metrics->GetFloat("font_size"), skin->fontSize);
  back = metrics->FindElement("ListBox_Back");
  border = metrics->FindElement("ListBox_Border");
  selItem = metrics->FindElement("ListBox_SelItem");
  SetMarginsFrom(back);
  return true;
}

const char* ListBox::GetTypeName() { return "ListBox"; }

void ListBox::Render(GuiSkin* skin) {
  GuiRect rect = AbsRect(), clip = GetClipRect(false), client = GetClipRect(true);
  float left = rect.x + marginLeft, top = rect.y + marginTop;
  skin->DrawElement(back, clip, rect, OpaqueWhite, QuadDepth);
  skin->DrawElement(
      selItem, clip,
      GuiRect{left, top + (selection - FirstRow()) * RowHeight, w - marginLeft - marginRight, RowHeight},
      OpaqueWhite, QuadDepth);
  skin->DrawElement(border, clip, rect, OpaqueWhite, QuadDepth);
  DrawRows(skin, client, left + TextIndent, top, QuadDepth);
}

void ListBox::OnLButtonDown(float px, float py) {
  if (!OnBar(px, py)) {
    GuiRect rect = AbsRect();
    // With rows 16 high and first row 3, a press 40 below the rows' top gives 3 + 2 = row 5.
    SelectRow(FirstRow() + TruncateToInteger((py - rect.y - marginTop) / RowHeight));
    SetCapture(this);
  }
  BaseWidget::OnLButtonDown(px, py);
}

void ListBox::OnLButtonUp(float px, float py) {
  ReleaseCapture(this);
  BaseWidget::OnLButtonUp(px, py);
}

void ListBox::OnMouseWheel(float delta) { SelectRow(selection - static_cast<int>(delta)); }

// The rows that fit subtract the right margin, not the top one.
void ListBox::UpdateLayout() {
  int visibleRows = VisibleRows(h);
  if (ScrollBar* bar = ScrollBar::EmbeddedIn(this)) {
    bar->FitRows(this, 0.0f, h - marginTop - marginBottom, GetItemCount(), visibleRows);
  }
}

void ListBox::SelectRow(int row) {
  // Without rows the clamp below would answer 0, a row that does not exist.
  if (Items.empty()) return;
  int before = selection;
  selection = std::max(0, std::min(row, static_cast<int>(Items.size()) - 1));
  if (selection != before) Report(kEventSelectionChanged);
}
