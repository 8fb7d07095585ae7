#include "gui/ItemList.h"

#include "gui/GuiSkin.h"

namespace {

const D3DCOLOR kOpaqueBlack = 0xFF000000;

}  // namespace

bool ItemList::CanFocus() { return true; }

void ItemList::SetWidth(float newW) {
  w = newW;
  UpdateLayout();
}

void ItemList::SetHeight(float newH) {
  h = newH;
  UpdateLayout();
}

void ItemList::SetSize(float newW, float newH) {
  w = newW;
  h = newH;
  UpdateLayout();
}

void ItemList::AddItem(const char* item) {
  Items.emplace_back(item ? item : "");
  if (Items.back().size() >= ItemLength) Items.back().resize(ItemLength - 1);
  UpdateLayout();
}

const char* ItemList::GetItem(int index) { return HasRow(index) ? Items[index].c_str() : ""; }

void ItemList::RemoveItem(int index) {
  if (!HasRow(index)) return;
  Items.erase(Items.begin() + index);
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

int ItemList::FirstRow() {
  ScrollBar* bar = ScrollBar::EmbeddedIn(this);
  return bar ? bar->GetValue() : 0;
}

bool ItemList::HasRow(int index) const { return index >= 0 && index < static_cast<int>(Items.size()); }

bool ItemList::OnBar(float px, float py) {
  ScrollBar* bar = ScrollBar::EmbeddedIn(this);
  return bar && bar->IsVisible() && bar->HitTest(px, py);
}

void ItemList::DrawRows(GuiSkin* skin, const GuiRect& clip, float x, float top, float z) {
  float rowY = top;
  for (size_t row = static_cast<size_t>(FirstRow()); row < Items.size(); ++row, rowY += RowHeight) {
    if (rowY > clip.y + clip.h) break;
    skin->DrawText(Items[row].c_str(), clip, x, rowY, RowHeight, kOpaqueBlack, false, z);
  }
}
