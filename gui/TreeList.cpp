// The tree's folders and entries: lookup by path and key, sorted insertion,
// selection and the entry enumeration.
#include "gui/TreeList.h"

#include <cmath>

#include "engine/render/RenderDevice.h"
#include "gui/GuiSkin.h"
#include "gui/ScrollBar.h"

namespace {

const char kRootKey[] = "ID";

// Null counts as empty, and of 128 characters or more 127 remain. Stored and looked-up names both
// pass through here, so an overlong name still finds its entry.
std::string Cut(const char* text) {
  std::string cut(text ? text : "");
  if (cut.size() >= TreeList::NameLength) cut.resize(TreeList::NameLength - 1);
  return cut;
}

// Paths are split at either separator, so a folder whose name held one could not be found by its
// path.
bool HasSeparator(const std::string& name) { return name.find_first_of("/\\") != std::string::npos; }

// The path's first name, and the rest after its first separator.
void SplitFirst(const std::string& path, std::string& first, std::string& rest) {
  // "a/b/c" gives "a" and "b/c". Callers pass one string as both path and rest, so first has to be
  // taken before rest is overwritten.
  size_t separator = path.find_first_of("/\\");
  first = path.substr(0, separator);
  rest = separator == std::string::npos ? std::string() : path.substr(separator + 1);
}

TreeFolder* FindByKey(TreeFolder* folder, const std::string& key) {
  if (folder->key == key) return folder;
  for (auto& child : folder->folders) {
    if (TreeFolder* found = FindByKey(child.get(), key)) return found;
  }
  return nullptr;
}

// A closed sub-folder counts for its own row alone: 2 entries and a closed folder make 3 rows, and
// 6 once it is open with 3 entries. The folder passed in counts as open whatever its flag.
int CountRows(const TreeFolder& folder) {
  int rows = static_cast<int>(folder.entries.size());
  for (const auto& child : folder.folders) rows += 1 + (child->expanded ? CountRows(*child) : 0);
  return rows;
}

bool PathTo(const TreeFolder& from, const TreeFolder* wanted, const std::string& prefix, std::string& path) {
  for (const auto& child : from.folders) {
    std::string childPath = prefix.empty() ? child->name : prefix + "/" + child->name;
    if (child.get() == wanted || PathTo(*child, wanted, childPath, path)) {
      // The match itself writes the path; its ancestors just pass true upward, so their shorter
      // paths don't overwrite it.
      if (child.get() == wanted) path = childPath;
      return true;
    }
  }
  return false;
}

// Row `remaining` of the pre-order walk from `folder`: its own row (unless
// it is the root), its entries, then its sub-folders.
bool EnumerateRow(const TreeFolder& folder, const std::string& path, int& remaining, std::string& name,
                  std::string& outPath, intptr_t& value) {
  // remaining counts down over the rows passed. With an entry e in the root, then a folder A
  // holding x, row 2 passes e (2 to 1) and A's own row (1 to 0) and stops at x. The root's depth
  // of -1 gives it no row.
  if (folder.depth >= 0 && remaining-- == 0) {
    name.clear();
    outPath = path;
    value = 0;
    return true;
  }
  for (const TreeEntry& entry : folder.entries) {
    if (remaining-- > 0) continue;
    name = entry.name;
    outPath = path;
    value = entry.value;
    return true;
  }
  for (const auto& child : folder.folders) {
    std::string childPath = path.empty() ? child->name : path + "/" + child->name;
    if (EnumerateRow(*child, childPath, remaining, name, outPath, value)) return true;
  }
  return false;
}

}  // namespace

TreeList::TreeList() { Root.key = kRootKey; }

bool TreeList::ApplySkin(GuiSkin* skin) {
  if (const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName())) {
    back = metrics->FindElement("TreeList_Back");
    border = metrics->FindElement("TreeList_Border");
    selItem = metrics->FindElement("TreeList_SelItem");
    folderIcon = metrics->FindElement("TreeList_Folder");
    plus = metrics->FindElement("TreeList_Plus");
    minus = metrics->FindElement("TreeList_Minus");
    SetMarginsFrom(back);
  }
  RowHeight = PositiveRowHeight(skin->fontSize, skin->fontSize);
  KeyCounter = 0;
  // UpdateLayout does nothing without an embedded bar, so the bar comes first.
  ScrollBar::Embed(this, skin);
  UpdateLayout();
  ClearSelection();
  EnumPath.clear();
  EnumCounter = 0;
  ShiftDragging = false;
  DragX = DragY = 0.0f;
  Root.expanded = true;
  return true;
}

const char* TreeList::GetTypeName() { return "TreeList"; }

void TreeList::ClearItems() {
  Root.folders.clear();
  Root.entries.clear();
  ClearSelection();
  selection = -1;
  UpdateLayout();
}

void TreeList::AddFolder(const char* path) {
  AddFolderPath(&Root, Cut(path));
  UpdateLayout();
}

void TreeList::RenameFolder(const char* path, const char* name) {
  std::string newName = Cut(name);
  TreeFolder* folder = FindFolder(path);
  if (newName.empty() || HasSeparator(newName) || !folder || folder == &Root) return;
  TreeFolder* parentFolder = FindFolderByKey(folder->parentKey);
  // FindChild also finds the folder itself, so renaming it to its present name ends here too.
  if (!parentFolder || parentFolder->FindChild(newName)) return;
  folder->name = newName;
}

bool TreeList::IsFolderExpanded(const char* path) {
  TreeFolder* folder = FindFolder(path);
  return folder && folder->expanded;
}

void TreeList::SetFolderExpanded(const char* path, int state) {
  TreeFolder* folder = FindFolder(path);
  if (!folder) return;
  folder->expanded = state == 1;
  Relayout();
}

void TreeList::AddEntry(const char* folderPath, const char* name, intptr_t value) {
  TreeFolder* folder = AddFolderPath(&Root, Cut(folderPath));
  folder->InsertEntry(TreeEntry{Cut(name), value});
  UpdateLayout();
}

void TreeList::RemoveFolder(const char* path) {
  TreeFolder* folder = FindFolder(path);
  TreeFolder* parentFolder = folder ? FindFolderByKey(folder->parentKey) : nullptr;
  // The root's parentKey is empty and finds no parent, so the root stays.
  if (!parentFolder || folder == &Root) return;
  for (auto child = parentFolder->folders.begin(); child != parentFolder->folders.end(); ++child) {
    if (child->get() != folder) continue;
    // Erasing the owning pointer frees the folder with everything below it; neither folder nor
    // child may be used after this, hence the break.
    parentFolder->folders.erase(child);
    break;
  }
  Relayout();
}

void TreeList::GetSelectedEntry(std::string& name, std::string& path, intptr_t& value) {
  name.clear();
  path.clear();
  value = 0;
  TreeFolder* folder = FindFolderByKey(SelectedKey);
  if (!folder) return;
  path = PathOf(folder);
  // -1 is the folder's own row, which has a path but no name.
  if (SelectedIndex < 0 || SelectedIndex >= static_cast<int>(folder->entries.size())) return;
  name = folder->entries[SelectedIndex].name;
  value = folder->entries[SelectedIndex].value;
}

void TreeList::SelectEntry(const char* name, const char* folderPath) {
  TreeFolder* folder = FindFolder(folderPath);
  if (!folder) folder = &Root;
  std::string wanted = Cut(name);
  for (size_t i = 0; i < folder->entries.size(); ++i) {
    if (folder->entries[i].name != wanted) continue;
    SelectedKey = folder->key;
    SelectedIndex = static_cast<int>(i);
    // Opens the folder and each ancestor so that the row is among those drawn. The root's empty
    // parentKey ends the climb.
    for (TreeFolder* open = folder; open; open = FindFolderByKey(open->parentKey)) open->expanded = true;
    Relayout();
    return;
  }
  ClearSelection();
  selection = -1;
}

void TreeList::RemoveEntry(const char* name, const char* folderPath) {
  std::string wanted = Cut(name);
  TreeFolder* folder = FindFolder(folderPath);
  // An unknown path otherwise stands for the root; with an empty name as well, nothing is removed.
  if (!folder && wanted.empty()) return;
  if (!folder) folder = &Root;
  for (size_t i = 0; i < folder->entries.size(); ++i) {
    if (folder->entries[i].name != wanted) continue;
    folder->entries.erase(folder->entries.begin() + static_cast<std::ptrdiff_t>(i));
    if (SelectedKey == folder->key && SelectedIndex == static_cast<int>(i)) {
      SelectedKey.clear();
      SelectedIndex = -1;
    }
    break;
  }
  UpdateLayout();
}

void TreeList::BeginEntryEnum(const char* path) {
  EnumPath = Cut(path);
  EnumCounter = 0;
}

bool TreeList::NextEntry(std::string& name, std::string& path, intptr_t& value) {
  TreeFolder* folder = FindFolder(EnumPath.c_str());
  if (!folder) return false;
  // Each call walks again from the start and skips the rows already given, so a change to the tree
  // between calls shifts what comes next, and a full enumeration takes time quadratic in the rows.
  // The outputs are written on success alone.
  int remaining = EnumCounter;
  std::string row, rowPath;
  intptr_t rowValue = 0;
  if (!EnumerateRow(*folder, PathOf(folder), remaining, row, rowPath, rowValue)) return false;
  ++EnumCounter;
  name = row;
  path = Cut(rowPath.c_str());
  value = rowValue;
  return true;
}

void TreeList::UpdateLayout() {
  ScrollBar* bar = ScrollBar::EmbeddedIn(this);
  if (!bar) return;
  int visibleRows = VisibleRows(h);
  bar->FitRows(this, 0.0f, h - marginTop - marginBottom, TotalRows(), visibleRows);
}

// ---- Lookups --------------------------------------------------------------

TreeFolder* TreeList::FindFolder(const char* path) {
  std::string rest = Cut(path), first;
  if (rest.empty()) return &Root;
  TreeFolder* folder = &Root;
  while (folder) {
    SplitFirst(rest, first, rest);
    folder = folder->FindChild(first);
    // "a/" ends here just like "a", since nothing follows the separator. A missing name in
    // mid-path ends the loop instead.
    if (rest.empty()) return folder;
  }
  return nullptr;
}

TreeFolder* TreeList::FindFolderByKey(const std::string& key) {
  // An empty key stands for no folder, which is what stops a climb by parentKey at the root.
  return key.empty() ? nullptr : FindByKey(&Root, key);
}

TreeFolder* TreeList::AddFolderPath(TreeFolder* from, const std::string& path) {
  TreeFolder* folder = from;
  std::string rest = path, first;
  while (!rest.empty()) {
    SplitFirst(rest, first, rest);
    TreeFolder* child = folder->FindChild(first);
    if (!child) {
      auto made = std::make_unique<TreeFolder>();
      made->name = first;
      made->key = "id" + std::to_string(++KeyCounter);
      made->parentKey = folder->key;
      made->depth = folder->depth + 1;
      // Taken before the move: the folder stays where it is on the heap while its owner goes into
      // the sorted list, so the pointer holds.
      child = made.get();
      folder->InsertFolder(std::move(made));
    }
    folder = child;
  }
  return folder;
}

std::string TreeList::PathOf(const TreeFolder* folder) {
  std::string path;
  // The path stays empty for the root, which the search doesn't test, and for a folder outside the
  // tree.
  PathTo(Root, folder, std::string(), path);
  return path;
}

int TreeList::TotalRows() const { return 1 + CountRows(Root); }

void TreeList::Relayout() {
  ScrollBar* bar = ScrollBar::EmbeddedIn(this);
  // Read first, since UpdateLayout puts the bar at 0; set again once the range suits the new rows.
  int position = bar ? bar->GetValue() : 0;
  UpdateLayout();
  if (bar) bar->SetValue(position);
}

void TreeList::ClearSelection() {
  SelectedKey.clear();
  SelectedIndex = -1;
  TargetKey.clear();
  TargetIndex = -1;
}

float TreeList::ScreenAspect() {
  float aspect = g_RenderDevice.GetAspectRatio();
  // An infinite, NaN, zero or negative ratio becomes 1, so callers get a finite positive number.
  return std::isfinite(aspect) && aspect > 0.0f ? aspect : 1.0f;
}
