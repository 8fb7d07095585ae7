// Node copy and delete and the scene folders over a real node tree (the
// GUI root's "IDNE_NLIST" tree list), with the system's node and extension
// types, without a device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "gui/GuiRoot.h"
#include "gui/TreeList.h"
#include "nodes/NodeTypes.h"
#include "nodes/logic/Clock3D.h"
#include "nodes/logic/GFXTrack.h"
#include "nodes/logic/GN_GameCore.h"
#include "nodes/objects/Attach.h"
#include "nodes/objects/Model.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"

namespace {

class NodeTreeEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = false;
    if (!registered) RegisterSceneTypes();
    registered = true;
    g_ModelManager.quiet = true;
    scene.Init();
    g_GuiRoot.AddTreeList("", "IDNE_NLIST", 0, 0, 300, 500);
  }
  void TearDown() override {
    scene.Clear();
    g_GuiRoot.DeleteAll();
  }

  // A node of the type in its kind's list, named and put into a folder.
  SceneNode* Make(const char* key, const char* name, const char* treePath = "") {
    SceneNode* node = NodeTypeRegistry::Instance().CreateByKey(key);
    EXPECT_NE(nullptr, node) << key;
    node->SetName(name);
    node->SetTreePath(treePath);
    bool controller = strcmp(node->GetDescriptor()->GetKind(), "SceneController") == 0;
    (controller ? scene.Controllers() : scene.Objects()).push_back(node);
    return node;
  }
  template <class T>
  T* Extend(SceneNode* node, const char* key) {
    NodeGfx* extension = GfxTypeRegistry::Instance().CreateByKey(key);
    extension->AttachTo(node);
    node->extensions.push_back(extension);
    return static_cast<T*>(extension);
  }

  static TreeList* Tree() { return static_cast<TreeList*>(g_GuiRoot.FindWidget("IDNE_NLIST")); }
  // The folder's own row, or its entry at that index, as a press selects it.
  static void SelectRow(const char* folderPath, int entry = -1) {
    TreeFolder* folder = *folderPath ? Tree()->FindFolder(folderPath) : &Tree()->Root;
    ASSERT_NE(nullptr, folder) << folderPath;
    Tree()->SelectedKey = folder->key;
    Tree()->SelectedIndex = entry;
  }
  std::vector<std::string> Folders() const {
    std::vector<std::string> folders;
    for (const SceneFolder& folder : scene.sceneFolders)
      folders.push_back(std::string(folder.path) + (folder.state ? " open" : " closed"));
    return folders;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (SceneNode* node : scene.Objects()) names.push_back(std::string(node->Name) + "@" + node->TreePath);
    return names;
  }

  SceneManager& scene = SceneManager::Instance();
};

}  // namespace

// The copy's extensions are new objects on the copy with the source's
// parameters; deleting the copy leaves the source's in place.
TEST_F(NodeTreeEditing, ACopiedModelKeepsItsExtensionsParametersAndDeletingItKeepsTheSources) {
  SceneNode* source = Make("Model", "Column", "Stones");
  GFXTrack* track = Extend<GFXTrack>(source, "Track");
  snprintf(track->TrackName, sizeof track->TrackName, "%s", "Orbit");
  snprintf(track->TrigerName, sizeof track->TrigerName, "%s", "Bell");
  track->actions.push_back({2, "Chime"});
  Attach* attach = Extend<Attach>(source, "Attach");
  snprintf(attach->AttachName, sizeof attach->AttachName, "%s", "Pillar");
  attach->LocatorIndex = 2;
  attach->AttachSize = false;
  attach->Offset._42 = 1.5f;
  scene.Select(source, nullptr);
  scene.TransformMode = 3;
  scene.gizmo.SetMode(TransformGizmo::ScaleMode);
  scene.CopySelected(1);
  ASSERT_EQ(2u, scene.Objects().size());
  SceneNode* copy = scene.Objects()[1];
  EXPECT_EQ(copy, scene.SelectedNode);
  EXPECT_STREQ("Column_1", copy->Name);
  EXPECT_STREQ("Stones", copy->TreePath);
  ASSERT_EQ(2u, copy->extensions.size());
  GFXTrack* trackCopy = static_cast<GFXTrack*>(copy->extensions[0]);
  Attach* attachCopy = static_cast<Attach*>(copy->extensions[1]);
  EXPECT_NE(track, trackCopy);
  EXPECT_EQ(copy, trackCopy->parent);
  EXPECT_STREQ("Orbit", trackCopy->TrackName);
  EXPECT_STREQ("Bell", trackCopy->TrigerName);
  ASSERT_EQ(1u, trackCopy->actions.size());
  EXPECT_STREQ("Chime", trackCopy->actions[0].triger);
  EXPECT_NE(attach, attachCopy);
  EXPECT_EQ(copy, attachCopy->parent);
  EXPECT_STREQ("Pillar", attachCopy->AttachName);
  EXPECT_EQ(2, attachCopy->LocatorIndex);
  EXPECT_FALSE(attachCopy->AttachSize);
  EXPECT_FLOAT_EQ(1.5f, attachCopy->Offset._42);
  EXPECT_EQ(1, scene.TransformMode);
  EXPECT_EQ(TransformGizmo::MoveMode, scene.gizmo.Mode);
  scene.DeleteSelected();
  ASSERT_EQ(1u, scene.Objects().size());
  EXPECT_EQ(nullptr, scene.SelectedNode);
  ASSERT_EQ(2u, source->extensions.size());
  EXPECT_EQ(track, source->extensions[0]);
  EXPECT_EQ(source, track->parent);
  EXPECT_STREQ("Orbit", track->TrackName);
  EXPECT_STREQ("Pillar", attach->AttachName);
}

// A node that others reached by name is gone for them once deleted: an
// attachment loses its target, a clock its hand and a game its player (the
// sanitizer build would catch a later use of the freed node).
TEST_F(NodeTreeEditing, ADeletedNodeIsNotReachedByTheNodesThatNamedIt) {
  SceneNode* column = Make("Model", "Column");
  SceneNode* lamp = Make("PointLight", "Lamp");
  Attach* attach = Extend<Attach>(lamp, "Attach");
  snprintf(attach->AttachName, sizeof attach->AttachName, "%s", "Column");
  Clock3D* clock = static_cast<Clock3D*>(Make("Clock3D", "Clock"));
  snprintf(clock->HA_Object, sizeof clock->HA_Object, "%s", "Column");
  clock->ApplyProperties();
  GN_GameCore* game = static_cast<GN_GameCore*>(Make("GN_GameCore", "Game"));
  snprintf(game->PlayerModel, sizeof game->PlayerModel, "%s", "Column");
  scene.Update(0.1f);
  ASSERT_EQ(column, attach->target);
  ASSERT_EQ(column, clock->hourHand);
  ASSERT_EQ(column, static_cast<SceneNode*>(game->player));
  scene.Select(column, nullptr);
  scene.DeleteSelected();
  scene.Update(0.1f);
  EXPECT_EQ(nullptr, attach->target);
  EXPECT_EQ(nullptr, clock->hourHand);
  EXPECT_EQ(nullptr, game->player);
}

// A controller is never copied and the mode stays; a type that may not be
// copied only switches to move mode; the Shift-drag's copy leaves the mode.
TEST_F(NodeTreeEditing, WhatCopyingMakesAndWhetherItSwitchesToMoveMode) {
  struct Case {
    const char* key;
    int setMoveMode;
    size_t objects;
    int mode;
  } cases[] = {
      {"SaverController", 1, 0, 3},
      {"Glow", 1, 1, 1},
      {"PointLight", 0, 2, 3},
      {"PointLight", 1, 2, 1},
  };
  for (const Case& c : cases) {
    SceneNode* source = Make(c.key, "Source");
    scene.Select(source, nullptr);
    scene.SetTransformMode(3);
    scene.gizmo.SetMode(TransformGizmo::ScaleMode);
    scene.CopySelected(c.setMoveMode);
    EXPECT_EQ(c.objects, scene.Objects().size()) << c.key;
    EXPECT_EQ(c.mode, scene.TransformMode) << c.key;
    EXPECT_EQ(c.mode == 1 ? TransformGizmo::MoveMode : TransformGizmo::ScaleMode, scene.gizmo.Mode) << c.key;
    EXPECT_EQ(c.objects == 2 ? scene.Objects()[1] : source, scene.SelectedNode) << c.key;
    scene.Clear();
  }
}

// "<Name>_<n>" from the number of objects up past every taken name; a name
// too long for the tree's rows loses the end of its base, never its number.
TEST_F(NodeTreeEditing, CopyNamesAreUniqueAndBounded) {
  const std::string longName(150, 'x');
  struct Case {
    std::string source;
    std::vector<std::string> others;
    std::string copy;
  } cases[] = {
      {"Lamp", {}, "Lamp_1"},
      {"Lamp", {"Lamp_2", "Lamp_3"}, "Lamp_4"},
      {"Lamp", {"lamp_2"}, "Lamp_2"},
      {longName, {}, std::string(125, 'x') + "_1"},
      {longName, {std::string(125, 'x') + "_3", "Other"}, std::string(125, 'x') + "_4"},
  };
  for (const Case& c : cases) {
    SceneNode* source = Make("PointLight", c.source.c_str());
    for (const std::string& other : c.others) Make("PointLight", other.c_str());
    scene.Select(source, nullptr);
    scene.CopySelected(0);
    EXPECT_EQ(c.copy, std::string(scene.Objects().back()->Name)) << c.source;
    scene.Clear();
  }
}

// Two nodes of one name in one folder: the row deleted is the selected
// node's, and the tree is filled again, so no row is left on the freed node
// (the sanitizer build would catch a later use of it).
TEST_F(NodeTreeEditing, DeletingOneOfTwoSameNamedNodesLeavesTheOther) {
  SceneNode* first = Make("PointLight", "Rock", "Stones");
  Make("PointLight", "Rock", "Stones");
  scene.FillNodeList();
  SelectRow("Stones", 1);
  scene.DeleteTreeSelection();
  ASSERT_EQ(1u, scene.Objects().size());
  EXPECT_EQ(first, scene.Objects()[0]);
  EXPECT_EQ(nullptr, scene.SelectedNode);
  scene.RebuildFolders();
  SelectRow("Stones", 0);
  scene.SelectTreeRow();
  EXPECT_EQ(first, scene.SelectedNode);
  EXPECT_STREQ("Stones", first->TreePath);
  EXPECT_EQ((std::vector<std::string>{"Stones open"}), Folders());
  scene.DeleteSelected();
  scene.FillNodeList();
  scene.RebuildFolders();
  EXPECT_TRUE(scene.Objects().empty());
}

// A folder goes with the nodes in it and in its sub-folders, and with its
// sub-folders; the rest stays.
TEST_F(NodeTreeEditing, DeletingAFolderDeletesEverythingUnderIt) {
  Make("PointLight", "Top", "Lights");
  Make("PointLight", "Inner", "Lights/Red");
  Make("SaverController", "Director", "Lights/Red/Deep");
  Make("PointLight", "Kept", "Other");
  scene.sceneFolders.push_back({"Lights/Empty", 1});
  scene.FillNodeList();
  scene.RebuildFolders();
  SelectRow("Lights");
  scene.DeleteTreeSelection();
  EXPECT_EQ((std::vector<std::string>{"Kept@Other"}), Names());
  EXPECT_TRUE(scene.Controllers().empty());
  EXPECT_EQ((std::vector<std::string>{"Other closed"}), Folders());
  EXPECT_EQ(nullptr, Tree()->FindFolder("Lights"));
}

// The tree refuses a sibling's name, the empty name and a separator; a new
// name moves the nodes inside to the new TreePath.
TEST_F(NodeTreeEditing, RenamingAFolder) {
  struct Case {
    const char* name;
    const char* folder;
  } cases[] = {{"Shadows", "Lights"},
               {"", "Lights"},
               {"Dark/Deep", "Lights"},
               {"Dark\\Deep", "Lights"},
               {"Lamps", "Lamps"}};
  Make("PointLight", "Lamp", "Lights/Red");
  Make("PointLight", "Shade", "Shadows");
  scene.FillNodeList();
  scene.RebuildFolders();
  std::string current = "Lights";
  for (const Case& c : cases) {
    SelectRow(current.c_str());
    snprintf(scene.FolderNameBuffer, sizeof scene.FolderNameBuffer, "%s", c.name);
    scene.FinishFolderRename();
    EXPECT_EQ(std::string(c.folder) + "/Red", scene.Objects()[0]->TreePath) << c.name;
    EXPECT_STREQ("Shadows", scene.Objects()[1]->TreePath) << c.name;
    current = c.folder;
  }
  EXPECT_EQ((std::vector<std::string>{"Lamps closed", "Lamps/Red closed", "Shadows closed"}), Folders());
}

// The prompt opens on a folder's row only, with its last name; its Ok puts
// the new name in place.
TEST_F(NodeTreeEditing, RenamingAFolderThroughTheTextPrompt) {
  g_GuiRoot.CreateDialogs();
  Make("PointLight", "Lamp", "Lights/Red");
  scene.FillNodeList();
  SelectRow("Lights/Red", 0);
  scene.OpenFolderRename();
  EXPECT_EQ(GuiRoot::NoModalDialog, g_GuiRoot.modalMode);
  SelectRow("Lights/Red");
  scene.OpenFolderRename();
  EXPECT_STREQ("Red", scene.FolderNameBuffer);
  EXPECT_STREQ("Red", g_GuiRoot.GetTextById("IDD_EBW_EDITBOX"));
  g_GuiRoot.SetTextById("IDD_EBW_EDITBOX", "Blue");
  g_GuiRoot.RecordEvent("IDD_EBW_OK", 2);
  g_GuiRoot.UpdateEditBoxWindow();
  EXPECT_TRUE(g_GuiRoot.IsEvent("IDD_EditBoxWin", 13));
  scene.FinishFolderRename();
  EXPECT_STREQ("Lights/Blue", scene.Objects()[0]->TreePath);
}

// A drop moves the dragged rows in the tree; reading it back moves the
// nodes into their new TreePaths.
TEST_F(NodeTreeEditing, ADropMovesTreePaths) {
  SceneNode* lamp = Make("PointLight", "Lamp", "Lights");
  Make("PointLight", "Shade", "Shadows");
  scene.FillNodeList();
  g_GuiRoot.RemoveEntryById("IDNE_NLIST", "Lamp", "Lights");
  g_GuiRoot.AddEntryById("IDNE_NLIST", "Shadows", "Lamp", reinterpret_cast<intptr_t>(lamp));
  scene.RebuildFolders();
  EXPECT_EQ((std::vector<std::string>{"Lamp@Shadows", "Shade@Shadows"}), Names());
}

// Folders keep their open state and an empty folder stays, through a
// refill and a read back; a node without a name is a node's row, not a
// folder's.
TEST_F(NodeTreeEditing, FolderStatesSurviveFillingTheTree) {
  Make("PointLight", "Lamp", "Lights/Red");
  SceneNode* unnamed = Make("PointLight", "", "Lights");
  scene.sceneFolders = {{"Empty", 0}, {"Lights", 1}, {"Lights/Red", 0}, {"Open", 1}};
  scene.FillNodeList();
  scene.RebuildFolders();
  scene.FillNodeList();
  scene.RebuildFolders();
  EXPECT_EQ((std::vector<std::string>{"Empty closed", "Lights open", "Lights/Red closed", "Open open"}),
            Folders());
  EXPECT_STREQ("Lights", unnamed->TreePath);
}

// Inside the selected folder or beside the selected node; a path the tree
// could not hold is refused and uses no number.
TEST_F(NodeTreeEditing, NewFoldersGoWhereTheSelectionIs) {
  Make("PointLight", "Lamp", "Lights");
  const std::string deep(120, 'd');
  scene.sceneFolders.push_back({});
  snprintf(scene.sceneFolders[0].path, sizeof scene.sceneFolders[0].path, "%s", deep.c_str());
  scene.FillNodeList();
  scene.FolderIndex = 4;
  struct Case {
    const char* folder;
    int entry;
    const char* made;
  } cases[] = {{"Lights", 0, "Lights/folder4"}, {"Lights", -1, "Lights/folder5"}, {"", -2, "folder6"}};
  for (const Case& c : cases) {
    if (c.entry == -2) {
      Tree()->SelectedKey.clear();
    } else {
      SelectRow(c.folder, c.entry);
    }
    scene.NewFolder();
    EXPECT_NE(nullptr, Tree()->FindFolder(c.made)) << c.made;
  }
  SelectRow(deep.c_str());
  scene.NewFolder();
  EXPECT_EQ(7, scene.FolderIndex);
  EXPECT_EQ(5u, scene.sceneFolders.size());
}
