// What the list box and the combo box share: rows of text (each cut at
// ItemLength - 1 characters, as long as a node's Name), the selection (the
// base's selection field, -1 for none), the row height and the embedded
// vertical scroll bar whose position is the first visible row.
//
// The selection is not moved by removing rows; one that a removal leaves at
// or past the end becomes -1.
#pragma once

#include <string>
#include <vector>

#include "gui/BaseWidget.h"
#include "gui/ScrollBar.h"

class ItemList : public BaseWidget {
 public:
  static constexpr int ItemLength = 256;

  bool CanFocus() override;
  // Each sets the size, then lays the rows out again.
  void SetWidth(float newW) override;
  void SetHeight(float newH) override;
  void SetSize(float newW, float newH) override;
  void AddItem(const char* item) override;
  const char* GetItem(int index) override;
  void RemoveItem(int index) override;
  int GetItemCount() override;
  int GetSelection() override;
  // Only an index of a row; the list does not scroll to it.
  void SetSelection(int index) override;
  void ClearItems() override;
  // Places the scroll bar, counts the rows that fit and gives the bar the
  // rows beyond them as its range (hidden, at range 0, when all fit).
  virtual void UpdateLayout() = 0;

  std::vector<std::string> Items;
  float RowHeight = 1.0f;

 protected:
  // The first visible row (the bar's position), 0 without a bar.
  int FirstRow();
  bool HasRow(int index) const;
  // Over the visible scroll bar.
  bool OnBar(float px, float py);
  // The rows from the first visible one, each at (x, top + k rows), in
  // opaque black, clipped to `clip`.
  void DrawRows(GuiSkin* skin, const GuiRect& clip, float x, float top, float z);
};
