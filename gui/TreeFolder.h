// A folder of the tree list: its sub-folders and entries, each kept sorted
// by name (byte-wise), and a key unique in its tree ("id" + number; "ID" for
// the root) by which rows name it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/TreeEntry.h"

struct TreeFolder {
  // Appended, then moved in front of every sibling whose name is greater,
  // so equal names keep their order of insertion.
  void InsertFolder(std::unique_ptr<TreeFolder> folder);
  void InsertEntry(TreeEntry entry);
  TreeFolder* FindChild(const std::string& childName);
  // `folder` lies somewhere below this one.
  bool Holds(const TreeFolder* folder) const;

  // "" for the root.
  std::string name;
  std::string key;
  std::vector<std::unique_ptr<TreeFolder>> folders;
  std::vector<TreeEntry> entries;
  // Open; a new folder starts closed.
  bool expanded = false;
  // "" for the root.
  std::string parentKey;
  // The parent's depth + 1; -1 for the root.
  int depth = -1;
};
