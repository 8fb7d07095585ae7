/*
 * Ties size changes to a new row layout and reads the scroll state from the embedded bar, so no
 * copy of the first row is kept that could go stale.
 */
#include "gui/ScrolledRows.h"

#include "platform/system/FloatToInteger.h"

bool ScrolledRows::CanFocus() { return true; }

void ScrolledRows::SetWidth(float newW) {
  w = newW;
  UpdateLayout();
}

void ScrolledRows::SetHeight(float newH) {
  h = newH;
  UpdateLayout();
}

void ScrolledRows::SetSize(float newW, float newH) {
  w = newW;
  h = newH;
  UpdateLayout();
}

int ScrolledRows::FirstRow() {
  ScrollBar* bar = ScrollBar::EmbeddedIn(this);
  return bar ? bar->GetValue() : 0;
}

bool ScrolledRows::OnBar(float px, float py) {
  ScrollBar* bar = ScrollBar::EmbeddedIn(this);
  return bar && bar->IsVisible() && bar->HitTest(px, py);
}

int ScrolledRows::VisibleRows(float length) const {
  // Half a row comes off before truncating: 6.25 rows of space count as 5, 6.75 as 6.
  return TruncateToInteger((length - marginBottom - marginRight) / RowHeight - 0.5f);
}
