// What the list box and the combo box share: rows of text (each cut at
// ItemLength - 1 characters, as long as a node's Name) and the selection
// (the base's selection field, -1 for none).
//
// The selection is not moved by removing rows; one that a removal leaves at
// or past the end becomes -1.
#pragma once

#include <string>
#include <vector>

#include "gui/ScrolledRows.h"

class ItemList : public ScrolledRows {
 public:
  static constexpr int ItemLength = 256;

  void AddItem(const char* item) override;
  const char* GetItem(int index) override;
  void RemoveItem(int index) override;
  int GetItemCount() override;
  int GetSelection() override;
  // Only an index of a row; the list does not scroll to it.
  void SetSelection(int index) override;
  void ClearItems() override;

  std::vector<std::string> Items;

 protected:
  bool HasRow(int index) const;
  // The rows from the first visible one, each at (x, top + k rows), in
  // opaque black, clipped to `clip`.
  void DrawRows(GuiSkin* skin, const GuiRect& clip, float x, float top, float z);
};
