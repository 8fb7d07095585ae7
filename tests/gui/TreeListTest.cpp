// The tree list: sorted folders and entries by path, renaming, selection,
// the entry enumeration against the drawn order, and the mouse: plus/minus
// boxes, double clicks, the wheel and Shift-drags that move folders and
// entries.
#include <gtest/gtest.h>

#include "gui/ScrollBar.h"
#include "gui/TreeList.h"
#include "tests/gui/DrawLog.h"
#include "tests/gui/WidgetScript.h"

namespace {

using test::DoubleClick;
using test::Hold;
using test::Let;
using test::Move;
using test::Press;
using test::Release;
using test::Step;
using test::Then;
using test::Wheel;

// Drives a small tree list through the root's by-id operations and through scripted mouse input,
// then compares the whole tree with expected text. Build makes the same starting tree each time
// and stores it in the tree member, which must be refreshed whenever the widgets are deleted.
// Contents flattens the enumeration into strings and Selected does the same for the selected item,
// so a test can check structure, values and selection in a few comparisons. Mouse tests aim at row
// centres from RowY, which counts rows as drawn, not as enumerated.
class TreeScript : public test::WidgetScript {
 protected:
  // The tree on the root at (100, 100), 200 x 200: row n at y 102 + 16 n,
  // the box of a top-level folder between x 100 and 112 (12 = the row
  // height over the 4:3 aspect). It holds "A" (entries a1, a2 and the
  // folder "A/B" with b1), the empty folder "C" and the entry r1 at the top.
  TreeList* Build() {
    root.AddTreeList("", "tree", 100, 100, 200, 200);
    tree = static_cast<TreeList*>(root.FindWidget("tree"));
    // a2 goes in before a1 so that the expected order can only come from sorting.
    root.AddEntryById("tree", "A", "a2", 12);
    root.AddEntryById("tree", "A", "a1", 11);
    // Naming the path "A/B" is enough to create the folder B; no AddFolderById call is made for
    // it.
    root.AddEntryById("tree", "A/B", "b1", 21);
    root.AddFolderById("tree", "C");
    root.AddEntryById("tree", "", "r1", 1);
    return tree;
  }
  // Every row of the enumeration from `path`: a folder as "path/", an entry
  // as "path:name=value".
  std::vector<std::string> Contents(const char* path = "") {
    std::vector<std::string> rows;
    // The position of the enumeration is kept behind the root's calls, so it has to be started
    // before the first NextEntryById.
    root.BeginEntryEnumById("tree", path);
    std::string name, rowPath;
    intptr_t value = 0;
    while (root.NextEntryById("tree", name, rowPath, value)) {
      // An empty name marks a folder row. The root folder gets no row of its own, while an
      // enumeration from "A" starts with "A/".
      rows.push_back(name.empty() ? rowPath + "/" : rowPath + ":" + name + "=" + std::to_string(value));
    }
    return rows;
  }
  std::string Selected() {
    std::string name, path;
    // Starts at -1 so that an expected "=0" proves the call wrote the value even with no entry
    // selected.
    intptr_t value = -1;
    root.GetSelectedEntryById("tree", name, path, value);
    return path + ":" + name + "=" + std::to_string(value);
  }
  // The vertical centre of drawn row n when the list is not scrolled: row 2 gives 102 + 32 + 8 =
  // 142.
  static float RowY(int n) { return 102 + 16 * n + 8; }

  TreeList* tree = nullptr;
};

// Build's tree as enumerated: a folder's entries come first, then each sub-folder with its
// contents. Tests compare with this to show that an operation changed nothing.
const std::vector<std::string> kStart = {":r1=1", "A/", "A:a1=11", "A:a2=12", "A/B/", "A/B:b1=21", "C/"};

TEST_F(TreeScript, FoldersAndEntriesAreSortedAndFoundByTheirPaths) {
  Build();
  EXPECT_EQ(Contents(), kStart);
  // Both separators are accepted in one path, and the missing folders X, Y and Z are all created.
  root.AddEntryById("tree", "X\\Y/Z", "z", 3);
  // A second a1 does not replace the first; both are listed, with their own values.
  root.AddEntryById("tree", "A", "a1", 99);
  root.AddFolderById("tree", "A/AA");
  EXPECT_EQ(Contents("A"),
            (std::vector<std::string>{"A/", "A:a1=11", "A:a1=99", "A:a2=12", "A/AA/", "A/B/", "A/B:b1=21"}));
  EXPECT_EQ(Contents("X/Y"), (std::vector<std::string>{"X/Y/", "X/Y/Z/", "X/Y/Z:z=3"}));
  struct Case {
    const char* path;
    bool found;
  };
  // By now X exists and B lies only under A, so "X/B" and "B" show that a lookup follows the full
  // path from the root and does not search by name. The empty path gives the root.
  for (const Case& c : {Case{"A/B", true}, Case{"A\\B", true}, Case{"X/B", false}, Case{"B", false},
                        Case{"A/B/C", false}, Case{"", true}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(tree->FindFolder(c.path) != nullptr, c.found);
  }
  // An enumeration from a path that names no folder yields nothing.
  EXPECT_TRUE(Contents("X/B").empty());
  // Depth counts from 0 for folders directly under the root, so B inside A has 1.
  EXPECT_EQ(tree->FindFolder("A/B")->depth, 1);
  EXPECT_EQ(tree->FindFolder("A")->depth, 0);
  EXPECT_EQ(tree->Root.key, "ID");
  // A is the first folder Build creates, so it takes the first numbered key.
  EXPECT_EQ(tree->FindFolder("A")->key, "id1");
}

TEST_F(TreeScript, RenamingRefusesEmptyTakenAndSeparatedNames) {
  struct Case {
    const char* path;
    const char* name;
    bool renamed;
  };
  // A name is taken only if a sibling has it: A cannot become C, but A/B may become A/A. Q names
  // no folder, and the empty path shows that the root cannot be renamed.
  const Case cases[] = {{"A", "C", false}, {"A", "", false},   {"A", "x/y", false}, {"A", "x\\y", false},
                        {"Q", "D", false}, {"A/B", "A", true}, {"A", "D", true},    {"", "R", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " to " + c.name);
    // Each case needs a fresh tree, since a successful rename would change the paths the later
    // cases use.
    root.DeleteAll();
    Build();
    root.RenameFolderById("tree", c.path, c.name);
    // Keeps the parent part and swaps the last name: "A/B" to "A" gives "A/A". Without a slash,
    // npos + 1 wraps to 0, so the parent part is empty and "A" to "D" gives "D".
    std::string path = c.path, renamed = path.substr(0, path.find_last_of('/') + 1) + c.name;
    if (c.renamed) {
      EXPECT_NE(tree->FindFolder(renamed.c_str()), nullptr);
      EXPECT_EQ(tree->FindFolder(c.path), nullptr);
    } else {
      EXPECT_EQ(Contents(), kStart);
    }
  }
}

TEST_F(TreeScript, SelectingRemovingAndClearing) {
  Build();
  EXPECT_EQ(Selected(), ":=0");
  // The name comes before the path here and in RemoveEntryById, the reverse of AddEntryById.
  root.SelectEntryById("tree", "b1", "A/B");
  EXPECT_EQ(Selected(), "A/B:b1=21");
  // Selecting b1 opened both folders above it; C, which is not on its path, stays closed.
  EXPECT_TRUE(root.IsFolderExpandedById("tree", "A"));
  EXPECT_TRUE(root.IsFolderExpandedById("tree", "A/B"));
  EXPECT_FALSE(root.IsFolderExpandedById("tree", "C"));
  // Removing the selected entry also clears the selection.
  root.RemoveEntryById("tree", "b1", "A/B");
  EXPECT_EQ(Selected(), ":=0");
  // A path that names no folder falls back to the root, where r1 is found.
  root.SelectEntryById("tree", "r1", "nowhere");
  EXPECT_EQ(Selected(), ":r1=1");
  // In a folder that exists, an unknown name clears the earlier selection instead of keeping it.
  root.SelectEntryById("tree", "missing", "A");
  EXPECT_EQ(Selected(), ":=0");
  EXPECT_EQ(tree->selection, -1);
  // Removal by name falls back to the root for a path that names no folder.
  root.RemoveEntryById("tree", "r1", "nowhere");
  // The empty name matches nothing, and the contents checked below show that no folder or other
  // entry is lost.
  root.RemoveEntryById("tree", "", "nowhere");
  root.RemoveFolderById("tree", "A/B");
  root.SetFolderExpandedById("tree", "C", 1);
  EXPECT_TRUE(root.IsFolderExpandedById("tree", "C"));
  // C is open at this point, and the value 2 leaves it closed.
  root.SetFolderExpandedById("tree", "C", 2);
  EXPECT_FALSE(root.IsFolderExpandedById("tree", "C"));
  EXPECT_EQ(Contents(), (std::vector<std::string>{"A/", "A:a1=11", "A:a2=12", "C/"}));
  root.ClearItemsById("tree");
  EXPECT_TRUE(Contents().empty());
  // TotalRows is one more than the rows that can be seen, so an empty tree gives 1.
  EXPECT_EQ(tree->TotalRows(), 1);
}

TEST_F(TreeScript, NamesAndPathsAreCutAt127Characters) {
  Build();
  std::string longName(200, 'n'), longFolder(100, 'f');
  std::string deep = longFolder + "/" + longFolder;
  root.AddEntryById("tree", "", longName.c_str(), 5);
  root.AddEntryById("tree", deep.c_str(), "e", 6);
  // The 12 extra characters leave room for the separators, the short name and the value that
  // Contents adds. The long entry gives 1 + 127 + 2 = 130.
  for (const std::string& row : Contents()) EXPECT_LE(row.size(), 127u + 12u) << row;
  // The full 200-character name must still find the entry stored under its first 127 characters.
  root.SelectEntryById("tree", longName.c_str(), "");
  std::string name, path;
  intptr_t value = 0;
  root.GetSelectedEntryById("tree", name, path, value);
  EXPECT_EQ(name, longName.substr(0, 127));
  EXPECT_EQ(value, 5);
  // The path has 201 characters; cut at 127 it keeps the first folder, the slash and 26 characters
  // of the second. The lookup with the uncut path has to reach the same folder.
  EXPECT_NE(tree->FindFolder(deep.c_str()), nullptr);
}

// Rows as drawn put a folder's sub-folders before its entries; the
// enumeration puts its entries first.
TEST_F(TreeScript, TheDrawnOrderDiffersFromTheEnumeration) {
  Build();
  root.SetFolderExpandedById("tree", "A", 1);
  root.SetFolderExpandedById("tree", "A/B", 1);
  test::DrawLog skin;
  skin.Load("Data/GUI/Skin.xml");
  tree->Render(&skin);
  std::vector<std::string> texts;
  for (const test::Drawn& item : skin.drawn) {
    // rfind with position 0 matches only at the start, so this is a prefix test; substr(5) then
    // drops "text:".
    if (item.what.rfind("text:", 0) == 0) texts.push_back(item.what.substr(5));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "b1", "a1", "a2", "C", "r1"}));
  // Seven rows are drawn, and the total is again one more.
  EXPECT_EQ(tree->TotalRows(), 8);
  // One indent unit is the row height over the 4:3 aspect, 16 / (4 / 3) = 12, and x0 is 106.
  float unit = 16.0f / (1024.0f / 768.0f), x0 = 100 + 2 + 4;
  const test::Drawn* b1 = skin.Find("text:b1");
  // b1 is the third row drawn, inside two folders: x is 106 + 24 = 130 and y is 102 + 32 = 134.
  EXPECT_FLOAT_EQ(b1->target.x, x0 + 2 * unit);
  EXPECT_FLOAT_EQ(b1->target.y, 102 + 2 * 16);
  const test::Drawn* minus = skin.Find("TreeList_Minus");
  EXPECT_FLOAT_EQ(minus->target.x, x0);
  EXPECT_FLOAT_EQ(minus->target.w, unit);
  // C is the only closed folder, so the plus box is drawn for a folder even when it is empty.
  EXPECT_NE(skin.Find("TreeList_Plus"), nullptr);
  // A top-level folder's name starts two units after its box's left edge, the same x as b1's two
  // levels of indent.
  EXPECT_FLOAT_EQ(skin.Find("text:C")->target.x, x0 + 2 * unit);
}

TEST_F(TreeScript, MouseScriptsGiveTheirEventsAndEndWithTheirTree) {
  enum Open { kClosed, kAOpen };
  struct Case {
    const char* script;
    Open open;
    std::vector<Step> steps;
    std::vector<std::string> contents;
    bool aExpanded;
    std::string selected;
    // The expected tree->selection, a row number that can differ from the selected item's row:
    // after the refused drag from row 0 to row 1 it is 1, while A is still the selected item.
    int cursor;
  };
  // Shift goes down a step before the press and up only after the release, so it is held for the
  // whole drag. The press at x 150 misses the boxes and reports 10 for the new selection; the
  // release reports 14 whether or not anything moved.
  auto shiftDrag = [](int from, int to) {
    return std::vector<Step>{Hold(SDL_SCANCODE_LSHIFT), Press(150, RowY(from), {"tree:10"}),
                             Move(150, RowY(to)), Release(150, RowY(to), {"tree:14"}),
                             Let(SDL_SCANCODE_LSHIFT)};
  };
  // With "A" open the rows are A, B, a1, a2, C, r1.
  const Case cases[] = {
      {"a press on a folder's box opens it and selects its row",
       kClosed,
       {Press(106, RowY(0), {"tree:10"}), Release(106, RowY(0))},
       kStart,
       true,
       "A:=0",
       0},
      {"a press on the box of the selected folder opens it and reports 10 all the same",
       kClosed,
       {Press(150, RowY(0), {"tree:10"}), Release(150, RowY(0)), Press(106, RowY(0), {"tree:10"}),
        Release(106, RowY(0))},
       kStart,
       true,
       "A:=0",
       0},
      {"a press on its name selects it and leaves it closed",
       kClosed,
       {Press(150, RowY(0), {"tree:10"}), Release(150, RowY(0))},
       kStart,
       false,
       "A:=0",
       0},
      {"the same row again reports nothing",
       kClosed,
       {Press(150, RowY(2), {"tree:10"}), Release(150, RowY(2)), Press(150, RowY(2)), Release(150, RowY(2))},
       kStart,
       false,
       ":r1=1",
       2},
      {"below the last row: past every row, nothing is selected",
       kClosed,
       {Press(150, RowY(9), {"tree:10"}), Release(150, RowY(9))},
       kStart,
       false,
       ":=0",
       3},
      {"kept: a double click on a box toggles only from its first click, without 12",
       kClosed,
       {Press(106, RowY(0), {"tree:10"}), Release(106, RowY(0)), DoubleClick(106, RowY(0))},
       kStart,
       true,
       "A:=0",
       0},
      {"a double click on an entry reports 12",
       kAOpen,
       {Press(150, RowY(2), {"tree:10"}), Release(150, RowY(2)), DoubleClick(150, RowY(2), {"tree:12"})},
       kStart,
       true,
       "A:a1=11",
       2},
      {"kept: the wheel sets the row cursor to -2",
       kClosed,
       {Press(150, RowY(1), {"tree:10"}), Release(150, RowY(1)), Wheel(1, {"tree:10"}), Wheel(-1)},
       kStart,
       false,
       "C:=0",
       -2},
      {"a folder dragged into its own child stays; 14 anyway", kAOpen, shiftDrag(0, 1), kStart, true, "A:=0",
       1},
      {"a folder dropped onto its current parent stays", kAOpen, shiftDrag(1, 2), kStart, true, "A/B:=0", 2},
      {"a folder dropped onto itself stays", kAOpen, shiftDrag(4, 4), kStart, true, "C:=0", 4},
      {"an entry dragged onto a folder moves into it",
       kAOpen,
       shiftDrag(3, 4),
       {":r1=1", "A/", "A:a1=11", "A/B/", "A/B:b1=21", "C/", "C:a2=12"},
       true,
       ":=0",
       4},
      {"an entry dropped onto an entry moves into that entry's folder",
       kAOpen,
       shiftDrag(5, 3),
       {"A/", "A:a1=11", "A:a2=12", "A:r1=1", "A/B/", "A/B:b1=21", "C/"},
       true,
       ":=0",
       3},
      {"a folder moves with what it holds",
       kAOpen,
       shiftDrag(1, 4),
       {":r1=1", "A/", "A:a1=11", "A:a2=12", "C/", "C/B/", "C/B:b1=21"},
       true,
       ":=0",
       4},
      {"a drag without Shift moves nothing",
       kAOpen,
       {Press(150, RowY(3), {"tree:10"}), Move(150, RowY(4)), Release(150, RowY(4))},
       kStart,
       true,
       "A:a2=12",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    RunScript(
        [&] {
          Build();
          // Opening A adds its four rows, which the row numbers of the drag scripts count on.
          if (c.open == kAOpen) root.SetFolderExpandedById("tree", "A", 1);
        },
        c.steps);
    // The contents are compared after every script, so a refused drop must leave the whole tree as
    // it was, values included.
    EXPECT_EQ(Contents(), c.contents);
    EXPECT_EQ(root.IsFolderExpandedById("tree", "A"), c.aExpanded);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(tree->selection, c.cursor);
    // The release must end the drag and give up the mouse capture, also when the drop is refused.
    EXPECT_FALSE(tree->ShiftDragging);
    EXPECT_EQ(root.capture, nullptr);
  }
}

TEST_F(TreeScript, AMovedFolderTakesANewKeyAndItsContentsTheirNewDepths) {
  RunScript(
      [&] {
        Build();
        // Creates D inside C and E inside D, so that the move carries nested folders. C stays
        // closed, which keeps it on row 4 and B on row 1.
        root.AddEntryById("tree", "C/D/E", "e", 7);
        root.SetFolderExpandedById("tree", "A", 1);
      },
      {Hold(SDL_SCANCODE_LSHIFT), Press(150, RowY(4), {"tree:10"}), Move(150, RowY(1)),
       Release(150, RowY(1), {"tree:14"}), Let(SDL_SCANCODE_LSHIFT)});
  TreeFolder* moved = tree->FindFolder("A/B/C");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->depth, 2);
  // The moved folder's key is the latest one handed out, so none was given out after it for the
  // folders it holds.
  EXPECT_EQ(moved->key, "id" + std::to_string(tree->KeyCounter));
  EXPECT_EQ(moved->parentKey, tree->FindFolder("A/B")->key);
  TreeFolder* inner = tree->FindFolder("A/B/C/D/E");
  ASSERT_NE(inner, nullptr);
  // With B at depth 1, C lands at 2, D at 3 and E at 4, so the new depths must reach every level
  // below the moved folder.
  EXPECT_EQ(inner->depth, 4);
  // D refers to its parent by key, so it has to be updated when C takes its new one.
  EXPECT_EQ(tree->FindFolder("A/B/C/D")->parentKey, moved->key);
  EXPECT_EQ(tree->FindFolder("C"), nullptr);
}

TEST_F(TreeScript, APressOnTheShownScrollBarSelectsNothing) {
  RunScript(
      [&] {
        Build();
        // With A, C and r1 this makes 23 rows of 16, or 368, well over the 200 height, so the
        // scroll bar is needed.
        for (int i = 0; i < 20; ++i) root.AddEntryById("tree", "", ("z" + std::to_string(i)).c_str(), i);
      },
      {Press(290, 290), Release(290, 290)});
  ScrollBar* bar = ScrollBar::EmbeddedIn(tree);
  // A hidden bar would let the press fall on the rows, and the checks after this would mean
  // nothing.
  ASSERT_TRUE(bar->IsVisible());
  // The press is 10 in from the right and bottom edges, on the down arrow, and scrolls one step.
  EXPECT_EQ(bar->GetValue(), 1);
  EXPECT_EQ(Selected(), ":=0");
}

// Three quick clicks on the down arrow: a press, a double and a triple
// click, each a step down and none a double click on the tree.
TEST_F(TreeScript, QuickClicksOnTheScrollArrowScrollAndAreNoDoubleClick) {
  // The second and third clicks follow quickly enough to count as double clicks. No step lists an
  // event, so both a selection's 10 and a double click's 12 would fail the script.
  RunScript(
      [&] {
        Build();
        for (int i = 0; i < 20; ++i) root.AddEntryById("tree", "", ("z" + std::to_string(i)).c_str(), i);
      },
      {Press(290, 290), Release(290, 290), DoubleClick(290, 290), DoubleClick(290, 290)});
  EXPECT_EQ(ScrollBar::EmbeddedIn(tree)->GetValue(), 3);
  EXPECT_EQ(Selected(), ":=0");
}

}  // namespace
