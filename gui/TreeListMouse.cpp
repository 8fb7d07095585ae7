// The tree's rows under the pointer, the plus/minus boxes, the wheel and the
// Shift-drag that moves folders and entries.
#include <algorithm>

#include "engine/input/InputDevice.h"
#include "gui/ScrollBar.h"
#include "gui/TreeList.h"
#include "platform/system/FloatToInteger.h"

namespace {

// Turns pointer positions into rows and rows into selection, toggling and dragging. RowUnder gives
// a row number from a height, and RowAt resolves it through FindRow to a folder and an entry
// index, where -1 means the folder row. A press stores the source in SelectedKey and
// SelectedIndex, moves with Shift-drag on change just TargetKey and TargetIndex, and the release
// hands both to DropDragged. Folders are remembered by key and looked up again at each use.
bool ShiftHeld() {
  return g_InputDevice.IsKeyDown(DIK_LSHIFT, InputDevice::kKeyHeld) ||
         g_InputDevice.IsKeyDown(DIK_RSHIFT, InputDevice::kKeyHeld);
}

// Walks the rows of `folder` in drawn order to row `n` (counted down).
bool FindRow(TreeFolder* folder, int& n, TreeFolder*& rowFolder, int& entry) {
  // With two closed folders, three entries and n = 3, the folders bring n down to 1, which picks
  // entry 1. On failure n has lost all rows of this folder, so the caller's walk carries on from
  // there.
  for (auto& child : folder->folders) {
    if (n-- == 0) {
      rowFolder = child.get();
      entry = -1;
      return true;
    }
    if (child->expanded && FindRow(child.get(), n, rowFolder, entry)) return true;
  }
  if (n < static_cast<int>(folder->entries.size())) {
    rowFolder = folder;
    entry = n;
    return true;
  }
  n -= static_cast<int>(folder->entries.size());
  return false;
}

void SetDepths(TreeFolder& folder) {
  for (auto& child : folder.folders) {
    // The child's depth must be set before the recursion, which derives the next level from it.
    child->depth = folder.depth + 1;
    SetDepths(*child);
  }
}

}  // namespace

void TreeList::OnMouseMove(float px, float py) {
  if (!ShiftDragging) {
    BaseWidget::OnMouseMove(px, py);
    return;
  }
  DragX = px;
  DragY = py;
  // The cursor follows the pointer while SelectedKey keeps naming the dragged row.
  selection = RowUnder(py);
  Row target = RowAt(selection);
  TargetKey = target.folder ? target.folder->key : std::string();
  TargetIndex = target.entry;
}

void TreeList::OnLButtonDown(float px, float py) {
  if (!OnBar(px, py)) {
    int before = selection;
    selection = RowUnder(py);
    Row row = RowAt(selection);
    // Source and target start equal, so a Shift press released without a move drops the row on its
    // own folder, which DropDragged ignores.
    SelectedKey = TargetKey = row.folder ? row.folder->key : std::string();
    SelectedIndex = TargetIndex = row.entry;
    ShiftDragging = ShiftHeld();
    const bool toggled = row.folder && row.entry < 0 && !ShiftDragging && OnPlusMinus(row.folder, px);
    if (toggled) {
      row.folder->expanded = !row.folder->expanded;
      Relayout();
    }
    if (selection != before || toggled) Report(kEventSelectionChanged);
    SetCapture(this);
  }
  BaseWidget::OnLButtonDown(px, py);
}

void TreeList::OnLButtonUp(float px, float py) {
  if (ShiftDragging) {
    DropDragged();
    Report(kEventDropped);
  }
  ShiftDragging = false;
  ReleaseCapture(this);
  BaseWidget::OnLButtonUp(px, py);
}

void TreeList::OnDoubleClick(float px, float py) {
  TreeFolder* folder = nullptr;
  // SelectedFolderRow fills folder and must come first; OnPlusMinus reads through that pointer.
  bool onBox = SelectedFolderRow(folder) && !ShiftDragging && OnPlusMinus(folder, px);
  if (!onBox && !OnBar(px, py)) Report(kEventDoubleClick);
  BaseWidget::OnDoubleClick(px, py);
}

// Kept to the base's item count, which leaves the cursor at -2.
void TreeList::OnMouseWheel(float delta) {
  int before = selection;
  selection = std::min(std::max(selection - static_cast<int>(delta), 0), GetItemCount() - 1);
  if (selection != before) Report(kEventSelectionChanged);
}

TreeList::Row TreeList::RowAt(int n) {
  Row row;
  // n is this method's own copy, so FindRow may count it down.
  if (n >= 0) FindRow(&Root, n, row.folder, row.entry);
  return row;
}

int TreeList::RowUnder(float py) {
  float ax = 0.0f, ay = 0.0f;
  GetAbsPos(ax, ay);
  // With FirstRow() 5 and a row height of 0.04, a point 0.10 below the margin gives 5 + 2 = row 7.
  // The outer max makes an empty tree answer 0, not -1.
  int n = FirstRow() + TruncateToInteger((py - ay - marginTop) / RowHeight);
  return std::max(0, std::min(n, TotalRows() - 1));
}

// The row must have a folder, and its entry index must be negative or within that folder's
// entries.
const std::string& TreeList::NameOf(const Row& row) {
  return row.entry < 0 ? row.folder->name : row.folder->entries[row.entry].name;
}

bool TreeList::OnPlusMinus(const TreeFolder* folder, float px) {
  float ax = 0.0f, ay = 0.0f;
  GetAbsPos(ax, ay);
  float unit = RowHeight / ScreenAspect();
  return ax + folder->depth * unit < px && px < ax + (folder->depth + 1) * unit;
}

bool TreeList::SelectedFolderRow(TreeFolder*& folder) {
  folder = SelectedIndex < 0 ? FindFolderByKey(SelectedKey) : nullptr;
  return folder != nullptr;
}

// A folder moves with all it holds; an entry moves to another folder.
void TreeList::DropDragged() {
  TreeFolder* source = FindFolderByKey(SelectedKey);
  if (!source) return;
  TreeFolder* target = FindFolderByKey(TargetKey);
  if (!target) target = &Root;
  if (SelectedIndex < 0) {
    // A folder put inside its own subtree would be cut off from the root.
    if (source == target || source->parentKey == target->key || source->Holds(target)) return;
    MoveFolder(source, target);
  } else {
    if (source == target || SelectedIndex >= static_cast<int>(source->entries.size())) return;
    // The entry is copied out first, since erase shifts the later ones onto its place.
    TreeEntry moved = source->entries[SelectedIndex];
    source->entries.erase(source->entries.begin() + SelectedIndex);
    target->InsertEntry(std::move(moved));
  }
  SelectedKey.clear();
  SelectedIndex = -1;
  Relayout();
}

// Under its new parent the folder takes a new key; its sub-folders follow
// it, a level deeper or higher.
void TreeList::MoveFolder(TreeFolder* source, TreeFolder* target) {
  TreeFolder* former = FindFolderByKey(source->parentKey);
  if (!former) return;
  auto found = std::find_if(former->folders.begin(), former->folders.end(),
                            [source](const std::unique_ptr<TreeFolder>& f) { return f.get() == source; });
  // Ownership is taken before the erase, which would otherwise destroy the folder and its subtree.
  std::unique_ptr<TreeFolder> moved = std::move(*found);
  former->folders.erase(found);
  moved->key = "id" + std::to_string(++KeyCounter);
  moved->parentKey = target->key;
  moved->depth = target->depth + 1;
  // Only direct children store this key; deeper folders refer to keys that stay unchanged.
  for (auto& child : moved->folders) child->parentKey = moved->key;
  SetDepths(*moved);
  target->InsertFolder(std::move(moved));
}
