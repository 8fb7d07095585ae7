/*
 * Keeps the text rows and the selected index of a list, where -1 means no selection. Changes to
 * the rows end in UpdateLayout, and DrawRows paints from FirstRow downwards.
 */
#include "gui/ItemList.h"

#include "gui/GuiSkin.h"

void ItemList::AddItem(const char* item) {
  Items.emplace_back(item ? item : "");
  // One character less than ItemLength leaves room for a terminator.
  if (Items.back().size() >= ItemLength) Items.back().resize(ItemLength - 1);
  UpdateLayout();
}

const char* ItemList::GetItem(int index) { return HasRow(index) ? Items[index].c_str() : ""; }

void ItemList::RemoveItem(int index) {
  if (!HasRow(index)) return;
  Items.erase(Items.begin() + index);
  // Removing the last row while it is selected clears the selection.
  if (selection >= static_cast<int>(Items.size())) selection = -1;
  UpdateLayout();
}

int ItemList::GetItemCount() { return static_cast<int>(Items.size()); }

int ItemList::GetSelection() { return selection; }

void ItemList::SetSelection(int index) {
  if (HasRow(index)) selection = index;
}

void ItemList::ClearItems() {
  selection = -1;
  Items.clear();
  UpdateLayout();
}

bool ItemList::HasRow(int index) const { return index >= 0 && index < static_cast<int>(Items.size()); }

void ItemList::DrawRows(GuiSkin* skin, const GuiRect& clip, float x, float top, float z) {
  float rowY = top;
  for (size_t row = static_cast<size_t>(FirstRow()); row < Items.size(); ++row, rowY += RowHeight) {
    // Rows only go down from here, so the first one below the clip ends the drawing.
    if (rowY > clip.y + clip.h) break;
    skin->DrawText(Items[row].c_str(), clip, x, rowY, RowHeight, OpaqueBlack, false, z);
  }
}
