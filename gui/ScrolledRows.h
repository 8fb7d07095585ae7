// What the lists and the tree share: rows of one height scrolled by an
// embedded vertical scroll bar (the first child, made by skinning), whose
// position is the first visible row. Such a widget takes the focus, and lays
// its rows out again whenever its size changes.
#pragma once

#include "gui/BaseWidget.h"
#include "gui/ScrollBar.h"

class ScrolledRows : public BaseWidget {
 public:
  // Row texts start this far right of the client area's left edge.
  static constexpr float TextIndent = 4.0f;

  bool CanFocus() override;
  void SetWidth(float newW) override;
  void SetHeight(float newH) override;
  void SetSize(float newW, float newH) override;
  // Places the scroll bar, counts the rows that fit and gives the bar the
  // rows beyond them as its range (hidden, at range 0, when all fit).
  virtual void UpdateLayout() = 0;

  float RowHeight = 1.0f;

 protected:
  // The first visible row (the bar's position), 0 without a bar.
  int FirstRow();
  // Over the visible scroll bar.
  bool OnBar(float px, float py);
  // The rows that fit a client area `length` high less the right margin.
  int VisibleRows(float length) const;
};
