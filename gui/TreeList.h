// The tree of folders and named entries: folders are addressed by paths of
// names joined by "/" (a given path may use "\" too; the empty path is the
// root), each holds sorted sub-folders and sorted entries. Folders open and
// close by their plus/minus box; a folder or an entry dragged with Shift
// held moves into the folder it is dropped on (never into itself or below
// itself).
//
// Rows, as drawn: for each sub-folder of a folder its row, then, when it is
// open, its own rows; then the folder's entries. The entry enumeration walks
// differently, a folder's own row first, then its entries, then its
// sub-folders, open or not. Names and paths are cut at NameLength - 1
// characters. A folder row's value is 0.
//
// Events: 10 when a press or the wheel changes the row cursor (the base's
// selection field; the wheel leaves it -2), and when a press on a
// plus/minus box opens or closes a folder, so that whoever keeps the
// folders' states hears of it; 12 on a double click away from a plus/minus
// box and from the scroll bar (quick clicks on its arrows scroll); 14 when
// a Shift-drag ends.
#pragma once

#include <string>

#include "gui/ScrolledRows.h"
#include "gui/SkinElement.h"
#include "gui/TreeFolder.h"

class TreeList : public ScrolledRows {
 public:
  static constexpr int NameLength = 128;

  TreeList();

  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  void Render(GuiSkin* skin) override;
  void ClearItems() override;
  // Creates every missing folder of the path.
  void AddFolder(const char* path) override;
  // Refuses an empty name, a name holding a separator and a name a sibling
  // has; the folder keeps its place among its siblings.
  void RenameFolder(const char* path, const char* name) override;
  bool IsFolderExpanded(const char* path) override;
  // Open when the state is 1.
  void SetFolderExpanded(const char* path, int state) override;
  // Into the folder of the path, created as needed; equal names keep their
  // order of insertion.
  void AddEntry(const char* folderPath, const char* name, intptr_t value) override;
  void RemoveFolder(const char* path) override;
  // The selected row's folder path, and for an entry row its name and value;
  // all empty with nothing selected.
  void GetSelectedEntry(std::string& name, std::string& path, intptr_t& value) override;
  // The first entry of that name in the folder (the root when the path names
  // none) is selected and its folders opened; without one nothing is.
  void SelectEntry(const char* name, const char* folderPath) override;
  // The first entry of that name (from the root when the path names no
  // folder).
  void RemoveEntry(const char* name, const char* folderPath) override;
  void BeginEntryEnum(const char* path) override;
  // The next row of the enumeration from the folder that BeginEntryEnum
  // named (the whole tree for the empty path); false after the last, and at
  // once for a path that names no folder.
  bool NextEntry(std::string& name, std::string& path, intptr_t& value) override;
  void OnMouseMove(float px, float py) override;
  void OnLButtonDown(float px, float py) override;
  void OnLButtonUp(float px, float py) override;
  void OnDoubleClick(float px, float py) override;
  void OnMouseWheel(float delta) override;
  // The scroll bar along the right edge, at position 0, with the rows that
  // do not fit as its range.
  void UpdateLayout() override;
  // The rows of the folder's sub-folders and entries at indent `level`, from
  // `penY` below the client area's top, which moves on by each row.
  virtual void DrawFolderRows(GuiSkin* skin, TreeFolder* folder, int level, float& penY);

  // The folder a path names: none for a path that names no folder.
  TreeFolder* FindFolder(const char* path);
  TreeFolder* FindFolderByKey(const std::string& key);
  // The folder of the path under `from`, with every missing folder made.
  TreeFolder* AddFolderPath(TreeFolder* from, const std::string& path);
  // The names from the root down, joined by "/".
  std::string PathOf(const TreeFolder* folder);
  // The rows, and 1 for the root.
  int TotalRows() const;

  TreeFolder Root;
  int KeyCounter = 0;
  // The folder of the selected row, "" for none; the entry index in it, -1
  // for the folder's own row.
  std::string SelectedKey;
  int SelectedIndex = -1;
  // The row under the pointer while a Shift-drag goes on.
  std::string TargetKey;
  int TargetIndex = -1;
  bool ShiftDragging = false;
  float DragX = 0.0f, DragY = 0.0f;
  std::string EnumPath;
  int EnumCounter = 0;
  const SkinElement* back = nullptr;
  const SkinElement* border = nullptr;
  const SkinElement* selItem = nullptr;
  const SkinElement* folderIcon = nullptr;
  const SkinElement* plus = nullptr;
  const SkinElement* minus = nullptr;

 private:
  struct Row {
    TreeFolder* folder = nullptr;
    int entry = -1;
  };

  // Row n in drawn order; none past the last.
  Row RowAt(int n);
  int RowUnder(float py);
  // The row's name: the folder's or the entry's.
  static const std::string& NameOf(const Row& row);
  // Between the plus/minus box's edges for the folder at pointer x.
  bool OnPlusMinus(const TreeFolder* folder, float px);
  bool SelectedFolderRow(TreeFolder*& folder);
  // UpdateLayout with the scroll position kept, after the rows changed.
  void Relayout();
  void ClearSelection();
  void DropDragged();
  void MoveFolder(TreeFolder* source, TreeFolder* target);
  static float ScreenAspect();
};
