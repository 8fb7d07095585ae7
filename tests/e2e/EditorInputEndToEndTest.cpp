// The built editor's mouse and keys as a person uses them, on a private X
// server through real X input (xdotool), at the frame rate the software GL
// driver gives it, watched from outside: what its window shows and the
// scene file it writes.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "editor/EditorWindows.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiRoot.h"
#include "gui/TreeList.h"
#include "nodes/logic/AnimScene.h"
#include "platform/system/System.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "tests/e2e/EditorDriving.h"
#include "tests/e2e/SaverProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using std::chrono::milliseconds;
using test::Area;
using test::AreaPixels;
using test::FileIdentity;
using test::LayOutEditorWindows;
using test::WidgetArea;
using test::WindowPixels;
using test::Xdotool;

const int kScreenWidth = 1024, kScreenHeight = 768;

// At least `share` of the area in the light grey of the skin's windows and
// panels, which the scene behind does not show.
bool ShowsPanelBody(const WindowPixels& pixels, const Area& area, double share = 0.8) {
  const std::vector<uint32_t> inside = AreaPixels(pixels, area);
  if (inside.empty()) return false;
  size_t grey = 0;
  for (uint32_t pixel : inside) {
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    const int low = std::min({r, g, b}), high = std::max({r, g, b});
    if (low >= 190 && high <= 240 && high - low <= 25) ++grey;
  }
  return double(grey) >= share * double(inside.size());
}

// The tree's light blue row highlight shows in the area.
bool ShowsRowHighlight(const WindowPixels& pixels, const Area& area) {
  for (uint32_t pixel : AreaPixels(pixels, area)) {
    const int r = (pixel >> 16) & 0xFF, b = pixel & 0xFF;
    if (b >= 200 && b - r >= 60) return true;
  }
  return false;
}

// Where the node tree shows things, in the pixels of the editor's client
// area: the middle of row n's plus/minus box and of its name, for a
// top-level folder, and the scroll bar's down arrow.
struct TreePlaces {
  Area tree;
  float rowTop, rowHeight, boxX, nameX;
  int downArrowX, downArrowY;
  int RowY(int n) const { return int(rowTop + (n + 0.5f) * rowHeight); }
  // The left of row n's name.
  Area NameOf(int n) const { return {int(nameX), RowY(n) - 2, 20, 4}; }
};
TreePlaces NodeTreePlaces() {
  LayOutEditorWindows();
  TreePlaces places = {};
  TreeList* tree = static_cast<TreeList*>(g_GuiRoot.FindWidget("IDNE_NLIST"));
  ScrollBar* bar = tree ? ScrollBar::EmbeddedIn(tree) : nullptr;
  if (!bar) return places;
  places.tree = WidgetArea("IDNE_NLIST");
  places.rowTop = places.tree.y + tree->marginTop;
  places.rowHeight = tree->RowHeight;
  const float unit = tree->RowHeight * kScreenHeight / kScreenWidth;
  places.boxX = places.tree.x + unit / 2;
  places.nameX = places.tree.x + 3 * unit;
  float x = 0, y = 0;
  bar->GetAbsPos(x, y);
  places.downArrowX = int(x + bar->GetWidth() / 2);
  places.downArrowY = int(y + bar->GetHeight() - bar->vArrowSize / 2);
  return places;
}

// A dialog's body left of its Ok button, in the button's rows, where the
// dialog opens (in the middle of the screen when `centred`).
Area DialogBody(const char* dialogId, const char* okId, bool centred) {
  LayOutEditorWindows();
  if (centred) g_GuiRoot.CenterOnScreenById(dialogId);
  const Area dialog = WidgetArea(dialogId);
  const Area ok = WidgetArea(okId);
  return {dialog.x + 8, ok.y, ok.x - dialog.x - 16, ok.height};
}

Area RenameDialogBody() { return DialogBody("IDD_EditBoxWin", "IDD_EBW_OK", true); }

Area RenameDialogCancel() {
  LayOutEditorWindows();
  g_GuiRoot.CenterOnScreenById("IDD_EditBoxWin");
  return WidgetArea("IDD_EBW_CANCEL");
}

// Where a shot's timeline window belongs, at x 0 with its bottom on the
// screen's bottom, less its edges and its scroll bar: half of it at least
// shows the panels' grey.
Area TimelineInside() {
  LayOutEditorWindows();
  g_GuiRoot.LoadRolloutCollectorFile(AnimScene::Descriptor()->GetGuiFile(), NodePanelParentId);
  BaseWidget* window = g_GuiRoot.FindWidget("IDD_ANIMSCENETRACK");
  if (!window) return {0, 0, 0, 0};
  const int width = int(window->GetWidth()), height = int(window->GetHeight());
  return {8, kScreenHeight - height + 8, width - 40, height - 16};
}

// The scene file's folders (path and open state) and every node's TreePath.
struct SceneTree {
  std::map<std::string, int> folders;
  std::vector<std::string> nodePaths;
};
SceneTree ReadSceneTree(const std::string& path) {
  SceneTree tree;
  TiXmlDocument document;
  if (!document.LoadFile(path.c_str())) return tree;
  const TiXmlElement* scene = document.FirstChildElement("Scene");
  const TiXmlElement* folders = scene ? scene->FirstChildElement("sceneFolders") : nullptr;
  for (const TiXmlElement* folder = folders ? folders->FirstChildElement("Folder") : nullptr; folder;
       folder = folder->NextSiblingElement("Folder")) {
    const TiXmlElement* name = folder->FirstChildElement("path");
    const TiXmlElement* state = folder->FirstChildElement("state");
    if (name && state && name->Attribute("val") && state->Attribute("val"))
      tree.folders[name->Attribute("val")] = atoi(state->Attribute("val"));
  }
  for (const char* list : {"SceneObjects", "SceneControllers"}) {
    const TiXmlElement* nodes = scene ? scene->FirstChildElement(list) : nullptr;
    for (const TiXmlElement* node = nodes ? nodes->FirstChildElement("Node") : nullptr; node;
         node = node->NextSiblingElement("Node")) {
      const TiXmlElement* treePath = node->FirstChildElement("TreePath");
      tree.nodePaths.push_back(treePath && treePath->Attribute("val") ? treePath->Attribute("val") : "");
    }
  }
  return tree;
}

// The row of a top-level folder in the tree the editor fills from the
// scene: folders first in name order, each open one followed by its nodes.
// -1 when the folder is not there or the tree has sub-folders.
int TopFolderRow(const SceneTree& tree, const std::string& wanted) {
  int row = 0;
  for (const auto& [path, state] : tree.folders) {
    if (path.find('/') != std::string::npos) return -1;
    if (path == wanted) return row;
    ++row;
    if (state == 1) row += int(std::count(tree.nodePaths.begin(), tree.nodePaths.end(), path));
  }
  return -1;
}

// Every node's position in the scene file, by name.
struct Position {
  double x, y, z;
};
std::map<std::string, Position> ReadNodePositions(const std::string& path) {
  std::map<std::string, Position> positions;
  TiXmlDocument document;
  if (!document.LoadFile(path.c_str())) return positions;
  const TiXmlElement* scene = document.FirstChildElement("Scene");
  const TiXmlElement* nodes = scene ? scene->FirstChildElement("SceneObjects") : nullptr;
  for (const TiXmlElement* node = nodes ? nodes->FirstChildElement("Node") : nullptr; node;
       node = node->NextSiblingElement("Node")) {
    const TiXmlElement* name = node->FirstChildElement("Name");
    const TiXmlElement* properties = node->FirstChildElement("Properties");
    if (!name || !name->Attribute("val") || !properties) continue;
    double xyz[3] = {0, 0, 0};
    const char* keys[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
      const TiXmlElement* value = properties->FirstChildElement(keys[i]);
      if (value && value->Attribute("val")) xyz[i] = atof(value->Attribute("val"));
    }
    positions[name->Attribute("val")] = {xyz[0], xyz[1], xyz[2]};
  }
  return positions;
}

bool SamePlace(const Position& a, const Position& b) {
  return std::fabs(a.x - b.x) < 1e-3 && std::fabs(a.y - b.y) < 1e-3 && std::fabs(a.z - b.z) < 1e-3;
}

class EditorInputEndToEndTest : public test::EditorSessionTest {
 protected:
  bool PointAt(int x, int y) { return test::PointAt(window_, x, y); }
  static bool Press() { return test::HeldClick(); }
  static bool CtrlClick() {
    bool held = Xdotool("keydown ctrl");
    bool clicked = Press();
    return Xdotool("keyup ctrl") && held && clicked;
  }
  // Clicks as quick as a person's, `delay` apart: quicker than the frames.
  static bool QuickClicks(int count, int delay) {
    return Xdotool("click --repeat " + std::to_string(count) + " --delay " + std::to_string(delay) + " 1");
  }
  // A key struck and held long enough for the editor's frames to see it.
  static bool Strike(const char* key) {
    bool sent = Xdotool(std::string("keydown ") + key);
    std::this_thread::sleep_for(milliseconds(1500));
    return Xdotool(std::string("keyup ") + key) && sent;
  }
  using EditorSessionTest::Shown;
  std::vector<uint32_t> Shown(const Area& area) { return AreaPixels(Shown(), area); }
  bool ShowsChange(const Area& area, const std::vector<uint32_t>& before) {
    return test::WaitFor(
        [&] {
          std::vector<uint32_t> now = Shown(area);
          return !now.empty() && now != before;
        },
        kFrameLimit);
  }

  void StartEditor() {
    WindowPixels seen;
    window_ = test::StartEditor(editor_, &seen);
    ASSERT_NE(window_, 0u);
    ASSERT_EQ(seen.width, kScreenWidth);
    ASSERT_EQ(seen.height, kScreenHeight);
  }
};

// In the demo, at the frame rate of the software driver: a double click on
// a folder's name opens the rename dialog; once it is cancelled, quick
// clicks on the tree's scroll arrow scroll it and open nothing.
TEST_F(EditorInputEndToEndTest, ADoubleClickOnAFolderRenamesItAndQuickArrowClicksOnlyScroll) {
  const int row = TopFolderRow(ReadSceneTree(sceneFile_), "Effects");
  ASSERT_GE(row, 0);
  const TreePlaces tree = NodeTreePlaces();
  ASSERT_GT(tree.rowHeight, 1.0f);
  const Area dialog = RenameDialogBody(), cancel = RenameDialogCancel();
  ASSERT_GT(dialog.width, 20);
  StartEditor();
  ASSERT_FALSE(ShowsPanelBody(Shown(), dialog));

  ASSERT_TRUE(PointAt(int(tree.nameX), tree.RowY(row)));
  ASSERT_TRUE(QuickClicks(2, 150));
  EXPECT_TRUE(Shows([&](const WindowPixels& p) { return ShowsPanelBody(p, dialog); })) << "the rename dialog";
  ASSERT_TRUE(PointAt(cancel.x + cancel.width / 2, cancel.y + cancel.height / 2));
  ASSERT_TRUE(Press());
  EXPECT_TRUE(Shows([&](const WindowPixels& p) { return !ShowsPanelBody(p, dialog); })) << "cancelled";

  const std::vector<uint32_t> rows = Shown(tree.tree);
  ASSERT_TRUE(PointAt(tree.downArrowX, tree.downArrowY));
  ASSERT_TRUE(QuickClicks(3, 150));
  EXPECT_TRUE(ShowsChange(tree.tree, rows)) << "the tree scrolled";
  // A double click dispatched with the second click's press opens the
  // dialog in the frame that scrolls, so a few frames later it would show.
  std::this_thread::sleep_for(milliseconds(3000));
  EXPECT_FALSE(ShowsPanelBody(Shown(), dialog)) << "no rename dialog";
}

// In the demo: a folder opened by its box after its row was chosen is saved
// open; choosing a shot places its timeline at the bottom left of the
// screen, clear of the node tree.
TEST_F(EditorInputEndToEndTest, AFolderOpenedByItsBoxIsSavedOpenAndAShotsTimelineSitsBottomLeft) {
  const SceneTree before = ReadSceneTree(sceneFile_);
  ASSERT_EQ(before.folders.count("Effects"), 1u);
  ASSERT_EQ(before.folders.at("Effects"), 0);
  ASSERT_EQ(before.folders.count("Cameras"), 1u);
  ASSERT_EQ(before.folders.at("Cameras"), 1);
  const int effects = TopFolderRow(before, "Effects");
  const int cameras = TopFolderRow(before, "Cameras");
  ASSERT_GE(effects, 0);
  ASSERT_EQ(cameras, 0);
  const TreePlaces tree = NodeTreePlaces();
  const Area timeline = TimelineInside();
  ASSERT_GT(timeline.width, 20);
  const double panelShare = 0.5;
  StartEditor();

  ASSERT_FALSE(ShowsRowHighlight(Shown(), tree.NameOf(effects)));
  ASSERT_TRUE(PointAt(int(tree.nameX), tree.RowY(effects)));
  ASSERT_TRUE(Press());
  ASSERT_TRUE(Shows([&](const WindowPixels& p) { return ShowsRowHighlight(p, tree.NameOf(effects)); }))
      << "the row chosen";
  const std::vector<uint32_t> rows = Shown(tree.tree);
  ASSERT_TRUE(PointAt(int(tree.boxX), tree.RowY(effects)));
  ASSERT_TRUE(Press());
  ASSERT_TRUE(ShowsChange(tree.tree, rows)) << "the folder open";
  ASSERT_TRUE(PointAt(300, 400));
  ASSERT_TRUE(SaveWithCtrlS());
  const SceneTree saved = ReadSceneTree(sceneFile_);
  ASSERT_EQ(saved.folders.count("Effects"), 1u);
  EXPECT_EQ(saved.folders.at("Effects"), 1) << "saved as the tree shows it";

  // The first node of the open "Cameras" folder, row 1, is the demo's shot.
  ASSERT_FALSE(ShowsPanelBody(Shown(), timeline, panelShare));
  ASSERT_TRUE(PointAt(int(tree.nameX), tree.RowY(cameras + 1)));
  ASSERT_TRUE(Press());
  EXPECT_TRUE(Shows([&](const WindowPixels& p) { return ShowsPanelBody(p, timeline, panelShare); }))
      << "the timeline at the bottom left";
}

// A scene of one static camera with a narrow lens and the show's director:
// after F1 plays it through that camera and Escape stops it, the editor's
// view is again exactly what it was, lens and all.
TEST_F(EditorInputEndToEndTest, AfterPlayTheEditorsViewComesBackWithItsLens) {
  test::WriteFile(sceneFile_,
                  "<Scene><NumofNodes val=\"2\"></NumofNodes><xc val=\"0\"></xc><yc val=\"3\"></yc>"
                  "<zc val=\"-12\"></zc><alpha val=\"90\"></alpha><betta val=\"-20\"></betta>"
                  "<folder_index val=\"0\"></folder_index><sceneFolders></sceneFolders><SceneObjects><Node>"
                  "<Name val=\"Shot\"></Name><TreePath val=\"\"></TreePath><Type val=\"StaticCamera\"></Type>"
                  "<Properties><ActiveOnStartUp val=\"1\"></ActiveOnStartUp>"
                  "<ShowOnStartUp val=\"1\"></ShowOnStartUp><x val=\"0\"></x><y val=\"1\"></y>"
                  "<z val=\"0\"></z><time val=\"1000\"></time><FOV val=\"15\"></FOV>"
                  "<Animate val=\"0\"></Animate></Properties></Node></SceneObjects><SceneControllers><Node>"
                  "<Name val=\"Director\"></Name><TreePath val=\"\"></TreePath>"
                  "<Type val=\"SaverController\"></Type><Properties>"
                  "<ActiveOnStartUp val=\"1\"></ActiveOnStartUp><ShowOnStartUp val=\"1\"></ShowOnStartUp>"
                  "</Properties></Node></SceneControllers></Scene>");
  const Area view = {0, 200, 500, 440};
  StartEditor();
  const std::vector<uint32_t> editing = Shown(view);
  ASSERT_TRUE(PointAt(300, 400));
  ASSERT_TRUE(Strike("F1"));
  EXPECT_TRUE(ShowsChange(view, editing)) << "the show through its camera";
  ASSERT_TRUE(Strike("Escape"));
  EXPECT_TRUE(test::WaitFor([&] { return Shown(view) == editing; }, kFrameLimit))
      << "the editor's view again";
}

// In the demo: while the move dialog is open for one node, a Ctrl+click on
// another picks nothing, so Cancel leaves both where they stood.
TEST_F(EditorInputEndToEndTest, ACtrlClickPicksNothingWhileTheMoveDialogIsOpen) {
  const Area dialog = DialogBody("IDD_NODEMOVE", "IDNDM_Ok", false);
  const Area whole = test::EditorWidgetArea("IDD_NODEMOVE"), cancel = WidgetArea("IDNDM_Cancel");
  ASSERT_GT(dialog.width, 20);
  std::vector<test::PickPlace> places;
  {
    test::DemoView view(work_);
    places = view.PickPlaces({whole});
  }
  ASSERT_GE(places.size(), 2u);
  const test::PickPlace &opened = places[0], &clicked = places[1];
  const std::map<std::string, Position> before = ReadNodePositions(sceneFile_);
  ASSERT_EQ(before.count(opened.name), 1u);
  ASSERT_EQ(before.count(clicked.name), 1u);
  const Area name = test::EditorWidgetArea("IDNE_NAME");
  StartEditor();

  ASSERT_TRUE(PointAt(opened.x, opened.y));
  const std::vector<uint32_t> unnamed = Shown(name);
  ASSERT_TRUE(CtrlClick());
  ASSERT_TRUE(ShowsChange(name, unnamed)) << opened.name << " picked";
  ASSERT_TRUE(Strike("F11"));
  ASSERT_TRUE(Shows([&](const WindowPixels& p) { return ShowsPanelBody(p, dialog); })) << "the move dialog";
  const std::vector<uint32_t> named = Shown(name);
  ASSERT_TRUE(PointAt(clicked.x, clicked.y));
  ASSERT_TRUE(CtrlClick());
  std::this_thread::sleep_for(milliseconds(3000));
  EXPECT_TRUE(Shown(name) == named) << clicked.name << " not picked";
  ASSERT_TRUE(PointAt(cancel.x + cancel.width / 2, cancel.y + cancel.height / 2));
  ASSERT_TRUE(Press());
  ASSERT_TRUE(Shows([&](const WindowPixels& p) { return !ShowsPanelBody(p, dialog); })) << "cancelled";
  ASSERT_TRUE(PointAt(300, 400));
  ASSERT_TRUE(SaveWithCtrlS());
  const std::map<std::string, Position> after = ReadNodePositions(sceneFile_);
  EXPECT_TRUE(SamePlace(after.at(opened.name), before.at(opened.name))) << opened.name;
  EXPECT_TRUE(SamePlace(after.at(clicked.name), before.at(clicked.name))) << clicked.name;
}

// In the demo: a node deleted with the pointer over a handle of its gizmo
// leaves no handle hot, so the next Ctrl+click picks another node.
TEST_F(EditorInputEndToEndTest, AfterADeleteOverAHandleTheNextCtrlClickPicks) {
  test::PickPlace deleted = {0, 0, ""}, next = {0, 0, ""};
  int handleX = 0, handleY = 0;
  {
    test::DemoView view(work_);
    for (const test::PickPlace& place : view.PickPlaces()) {
      if (deleted.name.empty() && view.HandleSpot(place.name, handleX, handleY)) {
        deleted = place;
      } else if (next.name.empty()) {
        next = place;
      }
    }
  }
  ASSERT_FALSE(deleted.name.empty());
  ASSERT_FALSE(next.name.empty());
  const Area name = test::EditorWidgetArea("IDNE_NAME");
  StartEditor();

  ASSERT_TRUE(PointAt(deleted.x, deleted.y));
  const std::vector<uint32_t> unnamed = Shown(name);
  ASSERT_TRUE(CtrlClick());
  ASSERT_TRUE(ShowsChange(name, unnamed)) << deleted.name << " picked";
  const std::vector<uint32_t> named = Shown(name);
  ASSERT_TRUE(PointAt(handleX, handleY));
  std::this_thread::sleep_for(milliseconds(2000));
  ASSERT_TRUE(Xdotool("keydown shift"));
  ASSERT_TRUE(Strike("Delete"));
  ASSERT_TRUE(Xdotool("keyup shift"));
  ASSERT_TRUE(ShowsChange(name, named)) << deleted.name << " deleted";
  const std::vector<uint32_t> none = Shown(name);
  ASSERT_TRUE(PointAt(next.x, next.y));
  ASSERT_TRUE(CtrlClick());
  EXPECT_TRUE(ShowsChange(name, none)) << next.name << " picked at " << next.x << ", " << next.y;
}

}  // namespace
