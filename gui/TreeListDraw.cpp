// The tree's rows drawn indented by depth, with the drag box during a
// Shift-drag.
#include "gui/GuiSkin.h"
#include "gui/TreeList.h"

// Draws the tree as one running list of rows: background and border first, then a recursive walk
// from Root, then the drag box on top. One pen position, passed by reference through the
// recursion, places the rows; it starts FirstRow() rows above the top, so scrolled-off rows still
// take their height and the clip rectangle cuts them. The walk's order has to match the one
// FindRow uses for the mouse, or clicks would land on other rows.
void TreeList::Render(GuiSkin* skin) {
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  skin->DrawElement(back, clip, rect, OpaqueWhite, QuadDepth);
  skin->DrawElement(border, clip, rect, OpaqueWhite, QuadDepth);
  float penY = -FirstRow() * RowHeight;
  DrawFolderRows(skin, &Root, 0, penY);
  if (!ShiftDragging) return;
  TreeFolder* source = FindFolderByKey(SelectedKey);
  if (!source) return;
  Row dragged{source, SelectedIndex < static_cast<int>(source->entries.size()) ? SelectedIndex : -1};
  float width = skin->TextWidth(NameOf(dragged).c_str(), RowHeight);
  skin->DrawElement(selItem, clip, GuiRect{DragX, DragY, width, RowHeight}, OpaqueWhite, QuadDepth);
}

// Sub-folders first (plus or minus box, folder icon, name), each followed by
// its own rows when open; then the folder's entries.
void TreeList::DrawFolderRows(GuiSkin* skin, TreeFolder* folder, int level, float& penY) {
  GuiRect rect = AbsRect(), client = GetClipRect(true);
  // One indent step, also the width of the box and icon. A row height of 0.04 at an aspect of 1.6
  // gives 0.025.
  float unit = RowHeight / ScreenAspect();
  float x0 = rect.x + marginLeft + TextIndent;
  for (auto& child : folder->folders) {
    float rowTop = rect.y + marginTop + penY;
    // An entry's selection carries its folder's key too; only a negative index means the folder
    // row itself.
    bool selected = child->key == SelectedKey && SelectedIndex < 0;
    bool targeted = ShiftDragging && child->key == TargetKey && TargetIndex < 0;
    float nameX = x0 + (level + 2) * unit;
    if (selected || targeted) {
      float width = skin->TextWidth(child->name.c_str(), RowHeight);
      skin->DrawElement(selItem, client, GuiRect{nameX, rowTop, width, RowHeight}, OpaqueWhite, QuadDepth);
    }
    skin->DrawElement(child->expanded ? minus : plus, client,
                      GuiRect{x0 + level * unit, rowTop, unit, RowHeight}, OpaqueWhite, QuadDepth);
    skin->DrawElement(folderIcon, client, GuiRect{x0 + (level + 1) * unit, rowTop, unit, RowHeight},
                      OpaqueWhite, QuadDepth);
    skin->DrawText(child->name.c_str(), client, nameX, rowTop, RowHeight, OpaqueBlack, false, QuadDepth);
    penY += RowHeight;
    if (child->expanded) DrawFolderRows(skin, child.get(), level + 1, penY);
  }
  // The caller passed its own level plus one, so these names line up under the folder's icon, one
  // step right of its box.
  for (size_t i = 0; i < folder->entries.size(); ++i) {
    float rowTop = rect.y + marginTop + penY;
    const std::string& name = folder->entries[i].name;
    if (folder->key == SelectedKey && SelectedIndex == static_cast<int>(i)) {
      float width = skin->TextWidth(name.c_str(), RowHeight);
      skin->DrawElement(selItem, client, GuiRect{x0 + level * unit, rowTop, width, RowHeight}, OpaqueWhite,
                        QuadDepth);
    }
    skin->DrawText(name.c_str(), client, x0 + level * unit, rowTop, RowHeight, OpaqueBlack, false, QuadDepth);
    penY += RowHeight;
  }
}
