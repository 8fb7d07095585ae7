// List boxes and combo boxes: selection by click, wheel and hover, the
// drop-down list's events, the scroll bar shown only for more rows than
// fit, and items, row heights and removals at their limits.
#include <gtest/gtest.h>

#include <cstring>

#include "gui/ComboBox.h"
#include "gui/ListBox.h"
#include "gui/Panel.h"
#include "tests/gui/DrawLog.h"
#include "tests/gui/WidgetScript.h"

namespace {

using test::Move;
using test::Press;
using test::Release;
using test::Step;
using test::Wheel;

// A count of 0 gives an empty vector, which the empty-list case relies on. Each text carries its
// index, so "row1" in a drawing log or from GetItem also tells which row it was when the list was
// built.
std::vector<std::string> Rows(int count) {
  std::vector<std::string> rows;
  for (int i = 0; i < count; ++i) rows.push_back("row" + std::to_string(i));
  return rows;
}

// Both builders go through the root's calls by id and return the widget found under that id, so a
// test can read its state after the script. The row helpers below rest on the position and row
// height used here; moving or resizing a box means changing them and the literal pointer positions
// in the cases.
class ListScript : public test::WidgetScript {
 protected:
  // A list box on the root at (100, 100), 150 x 100: its rows start at
  // y 102, 16 high; five fit.
  ListBox* BuildList(int rows) {
    root.AddListBox("", "list", 100, 100, 150, 100);
    for (const std::string& row : Rows(rows)) root.AddItemById("list", row.c_str());
    return static_cast<ListBox*>(root.FindWidget("list"));
  }
  // A combo box on the root at (100, 100), 150 x 20; open, its list's rows
  // start at y 122, 16 high, and its scroll bar spans x 232..248.
  ComboBox* BuildCombo(int rows) {
    root.AddComboBox("", "combo", 100, 100, 150, 20);
    for (const std::string& row : Rows(rows)) root.AddItemById("combo", row.c_str());
    return static_cast<ComboBox*>(root.FindWidget("combo"));
  }
  // The middle of row i in the list box: Row(2) is 102 + 32 + 8 = 142, which maps back to (142 -
  // 102) / 16 = 2.5, so row 2.
  static float Row(int i) { return 102 + 16 * i + 8; }
  // The same for the open combo box, whose list starts below the 20 high box: ListRow(0) is 130
  // and ListRow(2) is 162.
  static float ListRow(int i) { return 122 + 16 * i + 8; }
};

TEST_F(ListScript, ListBoxScriptsSelectByClickAndWheel) {
  // `first` is the scroll bar's value before the script starts, and a selection of -1 means that
  // no row is selected. The strings in a step are the events it must give, as id and code; a step
  // without them stands for one that reports nothing.
  struct Case {
    const char* script;
    int rows, first;
    std::vector<Step> steps;
    int selection;
  };
  // In the wheel case a negative delta moves down: from row 1, -1 gives row 2, then 2 gives row 0,
  // each with an event. The last 3 would go above row 0, so the selection stays there and nothing
  // is reported. With `first` at 2, a press on the top visible row gives 0 + 2 = 2.
  const Case cases[] = {
      {"a click selects the row under it; the same row again reports nothing",
       8,
       0,
       {Press(150, Row(2), {"list:10"}), Release(150, Row(2)), Press(150, Row(2)), Release(150, Row(2))},
       2},
      {"below the last row selects the last row",
       3,
       0,
       {Press(150, Row(4), {"list:10"}), Release(150, Row(4))},
       2},
      {"an empty list keeps no selection", 0, 0, {Press(150, Row(1)), Release(150, Row(1))}, -1},
      {"rows count from the first visible one",
       8,
       2,
       {Press(150, Row(0), {"list:10"}), Release(150, Row(0))},
       2},
      {"the wheel moves the selection, kept to the rows",
       8,
       0,
       {Press(150, Row(1), {"list:10"}), Release(150, Row(1)), Wheel(-1, {"list:10"}), Wheel(2, {"list:10"}),
        Wheel(3)},
       0},
      {"a press on the scroll bar scrolls and does not select",
       8,
       0,
       {Press(240, 190), Release(240, 190)},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ListBox* list = nullptr;
    RunScript(
        [&] {
          list = BuildList(c.rows);
          // The list is scrolled during the set-up, so the first press already meets the moved
          // rows.
          if (ScrollBar* bar = ScrollBar::EmbeddedIn(list)) bar->SetValue(c.first);
        },
        c.steps);
    EXPECT_EQ(list->GetSelection(), c.selection);
    // The scripts that press also release, so a capture left here would mean that the list kept
    // the mouse after the button went up.
    EXPECT_EQ(root.capture, nullptr);
  }
}

TEST_F(ListScript, TheScrollBarShowsOnlyForMoreRowsThanFit) {
  struct Case {
    int rows;
    bool shown;
    int range;
  };
  // The range is the number of rows beyond the five that fit: 5 rows give 0, 6 give 1 and 8 give
  // 3. The case with exactly five guards the edge where the bar must stay hidden.
  for (const Case& c : {Case{5, false, 0}, Case{6, true, 1}, Case{8, true, 3}}) {
    SCOPED_TRACE(c.rows);
    // The earlier list has the same id, so it has to go before the next one is looked up by that
    // id.
    root.DeleteAll();
    ListBox* list = BuildList(c.rows);
    ScrollBar* bar = ScrollBar::EmbeddedIn(list);
    // The bar exists even while it is hidden; the checks below read through the pointer, hence the
    // assertion that stops the test.
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->IsVisible(), c.shown);
    EXPECT_EQ(bar->GetRange(), c.range);
    // The width and the height both lose 4 units: the bar ends 4 short of the list's 150, and its
    // height is 100 - 4 = 96.
    EXPECT_EQ(bar->x, 150 - 4 - bar->hArrowSize);
    EXPECT_EQ(bar->h, 96);
    EXPECT_STREQ(bar->GetId(), "list");
  }
  // Scrolled down, a list that shrinks to fit shows its rows from the top.
  root.DeleteAll();
  ListBox* list = BuildList(8);
  ScrollBar::EmbeddedIn(list)->SetValue(3);
  list->ClearItems();
  list->AddItem("only");
  EXPECT_EQ(ScrollBar::EmbeddedIn(list)->GetValue(), 0);
}

// The list holds six items after the two additions, at indexes 0 to 5, so 6 and -1 are the nearest
// indexes outside it and give an empty string instead of failing.
TEST_F(ListScript, ItemsAreCutAt255AndRemovalsKeepTheSelectionIndex) {
  ListBox* list = BuildList(4);
  std::string long127(127, 'a'), long300(300, 'b');
  list->AddItem(long127.c_str());
  list->AddItem(long300.c_str());
  EXPECT_EQ(std::string(list->GetItem(4)), long127);
  EXPECT_EQ(std::string(list->GetItem(5)), long300.substr(0, 255));
  EXPECT_STREQ(list->GetItem(6), "");
  EXPECT_STREQ(list->GetItem(-1), "");
  list->SetSelection(3);
  // An index past the end is ignored and does not clear the selection or move it to the last row.
  list->SetSelection(9);
  EXPECT_EQ(list->GetSelection(), 3);
  // The selection is an index and does not follow its item: with row1 gone the items are row0,
  // row2, row3, the 127 long one and the cut one, so index 3 now means the 127 long text instead
  // of row3.
  list->RemoveItem(1);
  EXPECT_EQ(list->GetSelection(), 3);
  EXPECT_STREQ(list->GetItem(list->GetSelection()), long127.c_str());
  list->RemoveItem(4);
  // Four items are left before this call and the selected one is the last. Three remain after it,
  // index 3 no longer exists, and the selection becomes -1.
  list->RemoveItem(3);
  EXPECT_EQ(list->GetSelection(), -1);
  list->RemoveItem(7);
  EXPECT_EQ(list->GetItemCount(), 3);
  list->SetSelection(0);
  list->ClearItems();
  EXPECT_EQ(list->GetSelection(), -1);
  EXPECT_EQ(list->GetItemCount(), 0);
}

// A skin row height of 0 or less falls back to the font size, then to 1.
TEST_F(ListScript, ARowHeightAlwaysHasAPositiveValue) {
  struct Case {
    float fontSizeParam, skinFont, rowHeight;
  };
  for (const Case& c : {Case{18, 16, 18}, Case{0, 16, 16}, Case{-4, 12, 12}, Case{0, 0, 1}}) {
    GuiSkin skin;
    skin.fontSize = c.skinFont;
    WidgetMetrics metrics;
    snprintf(metrics.id, sizeof metrics.id, "%s", "ListBox");
    SkinParam param;
    snprintf(param.id, sizeof param.id, "%s", "font_size");
    param.value = c.fontSizeParam;
    metrics.params.push_back(param);
    skin.metrics.push_back(metrics);
    // This list stands alone, without a root, so its row height comes just from the skin built
    // above.
    ListBox list;
    list.ApplySkin(&skin);
    EXPECT_EQ(list.RowHeight, c.rowHeight);
    list.SetSize(100, 100);
    // The list has no items, so rows less those that fit would be negative; the range has to stop
    // at 0.
    EXPECT_GE(ScrollBar::EmbeddedIn(&list)->GetRange(), 0);
  }
}

TEST_F(ListScript, ComboBoxScriptsOpenHoverAndReportOnlyAChangedChoice) {
  // `start` is the choice before the list opens, and the event with code 11 depends on whether the
  // choice at closing differs from it, not on how many rows were hovered in between.
  struct Case {
    const char* script;
    int rows, start;
    std::vector<Step> steps;
    int selection, barValue;
  };
  // In the scroll bar case the press at (240, 210) moves the bar from 0 to 1, so hovering the top
  // row gives 0 + 1 = 1. With 3 rows, ListRow(5) lies past the end and is kept to row 2. A press
  // outside, as at (400, 400), closes the list as well.
  const Case cases[] = {
      {"hovering selects at once; the closing press reports the change",
       4,
       -1,
       {Press(150, 110), Release(150, 110), Move(150, ListRow(2)), Press(150, ListRow(2), {"combo:11"}),
        Release(150, ListRow(2))},
       2,
       0},
      {"closed without moving over another row: no event",
       4,
       1,
       {Press(150, 110), Release(150, 110), Press(150, 110), Release(150, 110)},
       1,
       0},
      {"back over the row it had: no event",
       4,
       0,
       {Press(150, 110), Release(150, 110), Move(150, ListRow(3)), Move(150, ListRow(0)), Press(400, 400),
        Release(400, 400)},
       0,
       0},
      {"the list's scroll bar scrolls without closing; rows count from the first shown",
       10,
       -1,
       {Press(150, 110), Release(150, 110), Press(240, 210), Release(240, 210), Move(150, ListRow(0)),
        Press(150, ListRow(0), {"combo:11"}), Release(150, ListRow(0))},
       1,
       1},
      {"below the last row the last is chosen",
       3,
       -1,
       {Press(150, 110), Release(150, 110), Move(150, ListRow(5)), Press(150, 110, {"combo:11"}),
        Release(150, 110)},
       2,
       0},
      {"kept: the wheel does nothing",
       4,
       1,
       {Press(150, 110), Release(150, 110), Wheel(-2), Press(150, 110), Release(150, 110)},
       1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ComboBox* combo = nullptr;
    RunScript(
        [&] {
          combo = BuildCombo(c.rows);
          combo->SetSelection(c.start);
        },
        c.steps);
    EXPECT_EQ(combo->GetSelection(), c.selection);
    EXPECT_EQ(ScrollBar::EmbeddedIn(combo)->GetValue(), c.barValue);
    EXPECT_FALSE(combo->IsOpen);
    // Opening adds the list's height to the widget itself, so closing has to bring it back to 20.
    EXPECT_EQ(combo->h, 20);
    EXPECT_EQ(root.capture, nullptr);
  }
}

// The box at (100, 100) in a panel whose client area ends at y 108.
TEST_F(ListScript, AnOpenComboBoxHoldsTheCaptureAndReachesPastItsParent) {
  ComboBox* combo = nullptr;
  RunScript(
      [&] {
        root.AddPanel("", "panel", 50, 50, 300, 60);
        root.AddComboBox("panel", "combo", 48, 48, 150, 20);
        combo = static_cast<ComboBox*>(root.FindWidget("combo"));
        // The box covers y 100 to 120 but the panel cuts it at 108, which is why the script
        // presses at y 105, inside the visible part.
        GuiRect closed = combo->GetClipRect(false);
        EXPECT_EQ(closed.y + closed.h, 108);
      },
      {Press(150, 105), Release(150, 105)});
  EXPECT_TRUE(combo->IsOpen);
  EXPECT_EQ(combo->h, 20 + combo->ListHeight);
  // The capture stays after the button is released, unlike that of a list box: the open list needs
  // the mouse until a press closes it.
  EXPECT_EQ(root.capture, combo);
  GuiRect open = combo->GetClipRect(false);
  EXPECT_EQ(open.y, 100);
  EXPECT_EQ(open.h, 20 + combo->ListHeight);
}

TEST_F(ListScript, TheOpenListDrawsAtDepthZeroPointSixAndThePressedArrowInFront) {
  test::DrawLog skin;
  skin.Load("Data/GUI/Skin.xml");
  ComboBox* combo = BuildCombo(3);
  combo->SetSelection(1);
  combo->Render(&skin);
  EXPECT_EQ(skin.Names(),
            (std::vector<std::string>{"ComboBox_Back", "text:row1", "ComboBox_Arrow", "ComboBox_Border"}));
  // The text is centred in the box: 16 high in 20 leaves 2 above it, so y is 102.
  EXPECT_EQ(skin.drawn[1].target.y, 100 + (20 - 16) / 2);
  // The handler is called directly and not through the root, so the focus has to be set by hand.
  combo->OnLButtonDown(150, 110);
  combo->SetFocused(true);
  // The log keeps growing across renders, so it is emptied to make the indexes below count from
  // this one.
  skin.drawn.clear();
  combo->Render(&skin);
  EXPECT_EQ(skin.Names(),
            (std::vector<std::string>{"ComboBox_Back", "ComboBox_ListSel", "text:row1", "ComboBox_ArrowSel",
                                      "ComboBox_Border", "ComboBox_ListBack", "ComboBox_ListSel",
                                      "ComboBox_ListBorder", "text:row0", "text:row1", "text:row2"}));
  // Entries 0 to 4 are the box and 5 to 10 the list. Adding or reordering a drawn piece shifts
  // these indexes.
  EXPECT_EQ(skin.drawn[3].z, 0.0f);
  for (size_t i = 5; i < skin.drawn.size(); ++i) EXPECT_EQ(skin.drawn[i].z, 0.6f) << skin.drawn[i].what;
  EXPECT_EQ(skin.drawn[5].target.y, 120);
  // The highlight lies on the selected row 1, one row height below the list's first row at 122.
  EXPECT_EQ(skin.drawn[6].target.y, 122 + 16);
  EXPECT_EQ(ScrollBar::EmbeddedIn(combo)->depth, 0.6f);
}

}  // namespace
