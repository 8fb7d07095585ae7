// A scrolling list of text rows with a selection. A click selects the row
// under the pointer (below the last row, the last row) and the wheel moves
// the selection, not the scroll position; either reports 10 when the
// selection changed. The scroll bar shows only when there are more rows than
// fit.
#pragma once

#include "gui/ItemList.h"
#include "gui/SkinElement.h"

class ListBox : public ItemList {
 public:
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  void Render(GuiSkin* skin) override;
  void OnLButtonDown(float px, float py) override;
  void OnLButtonUp(float px, float py) override;
  void OnMouseWheel(float delta) override;
  void UpdateLayout() override;

  const SkinElement* back = nullptr;
  const SkinElement* border = nullptr;
  const SkinElement* selItem = nullptr;

 private:
  // The selection moves to `row` kept to the rows; 10 when it changed.
  void SelectRow(int row);
};
