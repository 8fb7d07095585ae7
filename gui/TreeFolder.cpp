/*
 * Keeps a folder's children in name order on insertion and searches them, by name one level down
 * or by address through the whole subtree.
 */
#include "gui/TreeFolder.h"

#include "engine/files/PathHelpers.h"

namespace {

const std::string& NameOf(const std::unique_ptr<TreeFolder>& folder) { return folder->name; }
const std::string& NameOf(const TreeEntry& entry) { return entry.name; }

template <class Item>
void InsertSorted(std::vector<Item>& items, Item item) {
  // Walks back from the end and stops at the first name not greater: a new b among a, b, c passes
  // c and goes in at index 2.
  size_t at = items.size();
  while (at > 0 && StringLess(NameOf(item).c_str(), NameOf(items[at - 1]).c_str())) --at;
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

}  // namespace

void TreeFolder::InsertFolder(std::unique_ptr<TreeFolder> folder) {
  InsertSorted(folders, std::move(folder));
}

void TreeFolder::InsertEntry(TreeEntry entry) { InsertSorted(entries, std::move(entry)); }

TreeFolder* TreeFolder::FindChild(const std::string& childName) {
  for (auto& child : folders) {
    if (child->name == childName) return child.get();
  }
  return nullptr;
}

bool TreeFolder::Holds(const TreeFolder* folder) const {
  for (const auto& child : folders) {
    if (child.get() == folder || child->Holds(folder)) return true;
  }
  return false;
}
