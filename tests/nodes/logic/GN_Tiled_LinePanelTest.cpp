// The tiled line's panel: tiles added and reloaded through the file dialog,
// selected and deleted, with the cells renumbered after a deletion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodes/logic/GN_Tiled_Line.h"
#include "scene/NodeTypeDesc.h"
#include "tests/nodes/logic/PanelFixture.h"

namespace {

// Event codes handed to Report: the buttons are reported with kClick, a row of the tile list with
// kSelect.
const int kClick = 2, kSelect = 10;

// Builds one node with its panel open for each test. The layout is loaded before OpenPanel,
// because TearDown fails the test if an id was asked for that names no widget.
class TiledLinePanel : public test::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    line = static_cast<GN_Tiled_Line*>(GN_Tiled_Line::Descriptor()->Create());
    LoadLayout(GN_Tiled_Line::Descriptor());
    line->OpenPanel(1);
  }
  void TearDown() override {
    // The node goes first, while the widgets still exist; the base TearDown then deletes them all.
    DestroyNode(line);
    PanelFixture::TearDown();
  }
  GN_Tiled_Line* line = nullptr;
};

TEST_F(TiledLinePanel, TilesAreAddedReloadedAndDeleted) {
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_GN_TL"));
  EXPECT_EQ(Text("IDTL_Load"), "Not Loaded");
  // One input step and the state expected after it. The row counts only for IDTL_TileList, and an
  // empty widget id reports no event.
  struct Step {
    const char* what;
    std::string answer;
    const char* widget;
    int row;
    std::vector<int> cells;
    std::vector<std::string> tiles;
    int selected;
    std::string shown;
  };
  // The steps share one node, so their order matters. Deleting tile 0 turns the cells {0, 1, 1,
  // -1} into {-1, 0, 0, -1}: cells of the deleted tile become empty, higher indices drop by one,
  // and the selection is cleared to -1.
  const Step steps[] = {
      {"add", "Data/Textures/Grass.png", "IDTL_Add", 0, {-1, -1, -1, -1}, {"Grass.png"}, 0, "Grass.png"},
      {"cancelled", "", "IDTL_Add", 0, {-1, -1, -1, -1}, {"Grass.png"}, 0, "Grass.png"},
      {"add another",
       "Data/Textures/Rock.png",
       "IDTL_Add",
       0,
       {-1, -1, -1, -1},
       {"Grass.png", "Rock.png"},
       1,
       "Rock.png"},
      {"paint", "", "", 0, {0, 1, 1, -1}, {"Grass.png", "Rock.png"}, 1, "Rock.png"},
      {"reload the selected",
       "Data/Textures/Sand.png",
       "IDTL_Load",
       0,
       {0, 1, 1, -1},
       {"Grass.png", "Sand.png"},
       1,
       "Sand.png"},
      {"select the first", "", "IDTL_TileList", 0, {0, 1, 1, -1}, {"Grass.png", "Sand.png"}, 0, "Grass.png"},
      {"delete it", "", "IDTL_Del", 0, {-1, 0, 0, -1}, {"Sand.png"}, -1, "Not Loaded"},
      {"nothing to delete", "", "IDTL_Del", 0, {-1, 0, 0, -1}, {"Sand.png"}, -1, "Not Loaded"},
      {"nothing to reload",
       "Data/Textures/Lost.png",
       "IDTL_Load",
       0,
       {-1, 0, 0, -1},
       {"Sand.png"},
       -1,
       "Not Loaded"},
  };
  line->SetCellCount(4);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Painting writes the cells directly, not through the panel; the reload that follows must
    // leave them alone.
    if (std::string(step.what) == "paint") line->tileLine = step.cells;
    AnswerFileDialog(step.answer);
    if (std::string(step.widget) == "IDTL_TileList") g_GuiRoot.SetSelectionById(step.widget, step.row);
    Report(step.widget, std::string(step.widget) == "IDTL_TileList" ? kSelect : kClick);
    line->OnPanelEvent();
    std::vector<std::string> tiles;
    for (const TileEntry& tile : line->tiles) tiles.push_back(tile.picture.fileName);
    EXPECT_EQ(tiles, step.tiles);
    EXPECT_EQ(line->tileLine, step.cells);
    EXPECT_EQ(line->selectedTile, step.selected);
    EXPECT_EQ(Items("IDTL_TileList"), step.tiles);
    EXPECT_EQ(g_GuiRoot.GetSelectionById("IDTL_TileList"), step.selected);
    EXPECT_EQ(Text("IDTL_Load"), step.shown);
  }
  // The dialog answers with an absolute path, yet the tile keeps its folder relative to the
  // working folder, with the closing slash.
  EXPECT_STREQ(line->tiles[0].picture.folder, "Data/Textures/");
}

}  // namespace
