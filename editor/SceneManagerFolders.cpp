// The editor's scene folders: the node tree is the working copy, edited by
// the folder commands and by dragging, and the folder list and every
// TreePath are read back from it. A row is a folder's when its value is 0;
// an entry row's value is a node.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/files/LogFile.h"
#include "gui/GuiRoot.h"
#include "gui/TreeList.h"
#include "scene/SceneManager.h"

namespace {

const char* const NodeTree = "IDNE_NLIST";
// Paths handed to the tree fit its rows.
const size_t MaxFolderPath = TreeList::NameLength - 1;

struct TreeRow {
  std::string name;
  std::string path;
  intptr_t value = 0;
};

TreeRow SelectedRow() {
  TreeRow row;
  g_GuiRoot.GetSelectedEntryById(NodeTree, row.name, row.path, row.value);
  return row;
}

bool IsFolderRow(const TreeRow& row) { return row.value == 0 && !row.path.empty(); }

// The folder's last name, after its last separator.
std::string LastName(const std::string& path) {
  size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

// A row's value names a node only while that node is in the scene.
SceneNode* SceneManager::NodeOfRow(intptr_t value) {
  if (value == 0) return nullptr;
  for (std::vector<SceneNode*>* list : {&Controllers(), &Objects()}) {
    for (SceneNode* node : *list) {
      if (reinterpret_cast<intptr_t>(node) == value) return node;
    }
  }
  return nullptr;
}

// Without a node tree (the saver never has one) nothing is read back.
void SceneManager::RebuildFolders() {
  if (!g_GuiRoot.FindWidget(NodeTree)) return;
  std::unordered_set<intptr_t> nodes;
  for (std::vector<SceneNode*>* list : {&Controllers(), &Objects()}) {
    for (SceneNode* node : *list) nodes.insert(reinterpret_cast<intptr_t>(node));
  }
  sceneFolders.clear();
  g_GuiRoot.BeginEntryEnumById(NodeTree, "");
  TreeRow row;
  while (g_GuiRoot.NextEntryById(NodeTree, row.name, row.path, row.value)) {
    if (row.value != 0) {
      if (nodes.count(row.value)) reinterpret_cast<SceneNode*>(row.value)->SetTreePath(row.path.c_str());
    } else if (!row.path.empty()) {
      AddSceneFolder(row.path, g_GuiRoot.IsFolderExpandedById(NodeTree, row.path.c_str()) ? 1 : 0);
    }
  }
}

void SceneManager::AddSceneFolder(const std::string& path, int state) {
  for (const SceneFolder& folder : sceneFolders) {
    if (path == folder.path) return;
  }
  SceneFolder folder = {};
  snprintf(folder.path, sizeof folder.path, "%s", path.c_str());
  folder.state = state;
  sceneFolders.push_back(folder);
}

// Inside the selected folder, or beside the selected node.
void SceneManager::NewFolder() {
  const TreeRow row = SelectedRow();
  char name[32];
  snprintf(name, sizeof name, "folder%i", FolderIndex);
  const std::string path = row.path.empty() ? name : row.path + "/" + name;
  if (path.size() > MaxFolderPath) {
    g_Log.Write("Folder %s not made: its path is longer than %i characters", path.c_str(),
                static_cast<int>(MaxFolderPath));
    return;
  }
  ++FolderIndex;
  g_GuiRoot.AddFolderById(NodeTree, path.c_str());
  RebuildFolders();
}

void SceneManager::OpenFolderRename() {
  const TreeRow row = SelectedRow();
  if (!IsFolderRow(row)) return;
  snprintf(FolderNameBuffer, sizeof FolderNameBuffer, "%s", LastName(row.path).c_str());
  g_GuiRoot.OpenEditBoxWindow("Rename Folder", FolderNameBuffer, sizeof FolderNameBuffer, 0);
}

// The tree refuses an empty name, a separator and a sibling's name.
void SceneManager::FinishFolderRename() {
  const TreeRow row = SelectedRow();
  if (IsFolderRow(row)) g_GuiRoot.RenameFolderById(NodeTree, row.path.c_str(), FolderNameBuffer);
  RebuildFolders();
}

// A folder goes with every node in it and in its sub-folders, collected
// before any is deleted. The tree is then filled again from the scene, so
// no row is left on a freed node (names repeat, so a row removed by name
// could be another node's).
void SceneManager::DeleteTreeSelection() {
  const TreeRow row = SelectedRow();
  if (IsFolderRow(row)) {
    for (SceneNode* node : NodesInFolder(row.path)) DeleteNode(node);
    g_GuiRoot.RemoveFolderById(NodeTree, row.path.c_str());
    RebuildFolders();
  } else {
    DeleteNode(NodeOfRow(row.value));
  }
  Select(nullptr, nullptr);
  FillNodeList();
  RebuildFolders();
}

std::vector<SceneNode*> SceneManager::NodesInFolder(const std::string& path) {
  std::vector<SceneNode*> nodes;
  g_GuiRoot.BeginEntryEnumById(NodeTree, path.c_str());
  TreeRow row;
  while (g_GuiRoot.NextEntryById(NodeTree, row.name, row.path, row.value)) {
    SceneNode* node = NodeOfRow(row.value);
    if (node) nodes.push_back(node);
  }
  return nodes;
}

void SceneManager::DeleteNode(SceneNode* node) {
  if (!node) return;
  Select(node, nullptr);
  DeleteSelected();
}

void SceneManager::SelectTreeRow() {
  SceneNode* node = NodeOfRow(SelectedRow().value);
  if (node) Select(node, nullptr);
  RebuildFolders();
}
