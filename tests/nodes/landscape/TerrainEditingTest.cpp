// The terrain editor's tools: the brush file, the brush under the cursor, a
// stroke from press to release (SDL events through the input device, the
// GUI's answers from a test stand-in), the layer operations with the file
// dialog answered by a recorder, the grid rebuild and the gizmo slots.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "nodes/landscape/Decals.h"
#include "nodes/landscape/Grass.h"
#include "nodes/landscape/Terrain.h"
#include "platform/dialog/Dialog.h"
#include "scene/EditorGui.h"
#include "scene/TransformGizmo.h"
#include "tests/nodes/landscape/TerrainDevice.h"
#include "tests/support/EditorInputEvents.h"
#include "tests/support/TestSupport.h"

namespace {

// The GUI's answers as a test sets them.
struct TestGui : EditorGui {
  bool IsInitialised() override { return true; }
  int MouseState() override { return mouseState; }
  int LastEventCode() override { return lastEvent; }
  bool IsMouseOverGui(const MouseStep& step) override { return overGui; }
  bool IsModal() override { return modal; }
  // The defaults describe an idle GUI: no press, no widget event, the cursor off the GUI and
  // nothing modal.
  int mouseState = 0;
  int lastEvent = 0;
  bool overGui = false;
  bool modal = false;
};

class TerrainEditingTest : public test::TerrainDevice {
 protected:
  // The brush file has to be in place before a test makes its terrain, because a terrain reads it
  // while being made.
  void SetUp() override {
    TerrainDevice::SetUp();
    mkdir("Data", 0755);
    mkdir("Data/Editor", 0755);
    test::WriteFile("Data/Editor/Brushes.txt",
                    test::ReadFile(std::string(TESSARY_DATA_FOLDER) + "/Editor/Brushes.txt"));
    EditorGui::Install(&gui);
  }
  // Both hooks are removed before the base class cleans up. The GUI is a member of this fixture,
  // and a recorder may hold references to locals of a test body that has already returned.
  void TearDown() override {
    EditorGui::Install(nullptr);
    SetFileDialogRecorder(nullptr);
    TerrainDevice::TearDown();
  }

  // 5 x 5 points over 8 x 8 (cells of 2), seen from 20 above at 90 degrees:
  // point (c, r) at x = 2c - 4, z = 4 - 2r, on the screen at
  // ((x / 20 + 1) / 2, (1 - z / 20) / 2).
  Terrain* SmallTerrain() {
    Terrain* terrain = MakeTerrain();
    terrain->Resize(8.0f, 8.0f, 5, 5);
    terrain->Update(0.0f, 0);
    // The camera looks straight down, so the up vector has to be z; y would be parallel to the
    // view and give no orientation. With 90 degrees at height 20, the view reaches 20 units to
    // either side.
    g_RenderDevice.SetCamera(D3DXVECTOR3(0, 20, 0), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 2, 1.0f, 0.5f, 100.0f);
    g_RenderDevice.SetProjectionMatrix(projection);
    return terrain;
  }

  // Inverts the mapping above for a point at height 0: (-1, 1) gives x = (-0.05 + 1) / 2 = 0.475
  // and y = (1 - 0.05) / 2 = 0.475.
  static MouseStep Over(float x, float z) {
    MouseStep step = {};
    step.x = (x / 20 + 1) / 2;
    step.y = (1 - z / 20) / 2;
    return step;
  }

  // Keeps the selection's order, so comparing the result checks the order of the cells as well as
  // which they are.
  static std::vector<std::pair<int, int>> Cells(const Terrain& terrain) {
    std::vector<std::pair<int, int>> cells;
    for (const BrushCell& cell : terrain.brushSelection) cells.push_back({cell.column, cell.row});
    return cells;
  }

  test::EditorInputEvents input;
  TestGui gui;
};

// The text is a brush count, then for each brush its size and size * size pairs of weight and
// paint flag. "1 1 0.5 1" is one brush of size 1 with weight 0.5 and the flag on. Brushes
// completed before the bad value are kept, and the one being read is dropped.
TEST_F(TerrainEditingTest, BrushFilesAreReadUpToTheirFirstBadValue) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<int> sizes;
  } cases[] = {
      {"one brush", "1 1 0.5 1", {1}},
      {"two brushes", "2\n1 1.0 1\r\n3 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", {1, 3}},
      {"no brushes", "0", {}},
      {"more than 64", "65 1 1 1", {}},
      {"a size of 32 ends the list", "3 1 1 1 32 1 1", {1}},
      {"a size of 0", "2 0 1 1 1", {}},
      {"a negative size", "1 -3", {}},
      {"cut inside the second brush", "2 1 1 1 3 1 1 1 1", {1}},
      {"a weight that is no number", "2 1 1 1 1 nan 1", {1}},
      {"text", "brushes", {}},
      {"empty", "", {}},
  };
  for (const Case& test : cases) {
    test::WriteFile("brushes.txt", test.text);
    Terrain* terrain = MakeTerrain();
    // A non-zero index shows that reading resets the chosen brush, even when the file yields no
    // brushes.
    terrain->brushIndex = 3;
    terrain->ReadBrushes("brushes.txt");
    std::vector<int> sizes;
    for (const TerraBrush& brush : terrain->brushes) {
      sizes.push_back(brush.size);
      EXPECT_EQ(static_cast<size_t>(brush.size * brush.size), brush.entries.size()) << test.name;
    }
    EXPECT_EQ(test.sizes, sizes) << test.name;
    EXPECT_EQ(0, terrain->brushIndex) << test.name;
  }
  Terrain* terrain = MakeTerrain();
  // The new terrain already holds the brushes from the fixture's file, so an empty list here means
  // a failed read clears them.
  terrain->ReadBrushes("no such file");
  EXPECT_TRUE(terrain->brushes.empty());
}

TEST_F(TerrainEditingTest, TheShippedBrushesAreReadAtInit) {
  Terrain* terrain = MakeTerrain();
  ASSERT_EQ(4u, terrain->brushes.size());
  const int sizes[] = {1, 3, 5, 7};
  for (int i = 0; i < 4; ++i) {
    const TerraBrush& brush = terrain->brushes[i];
    EXPECT_EQ(sizes[i], brush.size);
    EXPECT_EQ(sizes[i] / 2, brush.half);
    // The middle entry of a square stored row after row: for size 5 it is 2 + 5 * 2 = 12 of 0 to
    // 24.
    const TerraBrush::Entry& centre = brush.entries[brush.half + brush.size * brush.half];
    EXPECT_FLOAT_EQ(1.0f, centre.weight);
    EXPECT_EQ(1, centre.paint);
    EXPECT_LE(brush.entries[0].weight, centre.weight);
  }
  EXPECT_EQ(0, terrain->brushes[3].entries[0].paint) << "a 7 x 7 disc leaves its corners";
}

TEST_F(TerrainEditingTest, ABrushExpandsAroundTheCellInsideTheGrid) {
  Terrain* terrain = MakeTerrain();
  struct Case {
    const char* name;
    int brush;
    BrushCell centre;
    std::vector<std::pair<int, int>> cells;
  } cases[] = {
      {"3 x 3 at the corner", 1, {0, 0, 1, 1}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {"3 x 3 inside",
       1,
       {5, 5, 1, 1},
       {{4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 5}, {5, 6}, {6, 4}, {6, 5}, {6, 6}}},
      {"1 x 1", 0, {17, 17, 1, 1}, {{17, 17}}},
      {"a brush the file lacks: the cell alone", 9, {3, 2, 0, 0.2f}, {{3, 2}}},
  };
  for (const Case& test : cases) {
    terrain->brushIndex = test.brush;
    // ExpandBrush takes its centre from the single selected cell and replaces the selection with
    // the cells the brush covers. They come column by column, and those outside the grid are left
    // out.
    terrain->brushSelection.assign(1, test.centre);
    terrain->ExpandBrush();
    EXPECT_EQ(test.cells, Cells(*terrain)) << test.name;
  }
  // The last case went in with paint 0 and weight 0.2, so a missing brush also resets the lone
  // cell to full weight with painting on.
  EXPECT_EQ(1, terrain->brushSelection[0].paint);
  EXPECT_FLOAT_EQ(1.0f, terrain->brushSelection[0].weight);

  // At the corner only four cells survive, (0, 0), (0, 1), (1, 0), (1, 1), so selection 2 is cell
  // (1, 0). Its weight must still come from its own place in the brush, not from its place in the
  // shortened list.
  terrain->brushIndex = 1;
  terrain->brushSelection.assign(1, {0, 0, 1, 1});
  terrain->ExpandBrush();
  const TerraBrush& brush = terrain->brushes[1];
  // Entry d + 3 j is column offset d, row offset j: (1, 0) is d 2, j 1.
  EXPECT_FLOAT_EQ(brush.entries[2 + 3 * 1].weight, terrain->brushSelection[2].weight);
}

TEST_F(TerrainEditingTest, TheCursorPicksTheCellUnderItOrTheGridsLastPointsNearIt) {
  Terrain* terrain = SmallTerrain();
  terrain->brushIndex = 0;
  // x = -1 lies between columns 1 and 2 (x = -2 and 0) and z = 1 between rows 1 and 2 (z = 2 and
  // 0). A quad is named by its lower column and row, hence (1, 1).
  terrain->PickBrushCells(Over(-1.0f, 1.0f).x, Over(-1.0f, 1.0f).y);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}}), Cells(*terrain));
  terrain->brushIndex = 1;
  // This point is in quad (2, 2). The 3 x 3 brush covers columns and rows 1 to 3, and the centre
  // is the fifth of the nine cells.
  terrain->PickBrushCells(Over(1.0f, -1.0f).x, Over(1.0f, -1.0f).y);
  EXPECT_EQ(9u, terrain->brushSelection.size());
  EXPECT_EQ(2, terrain->brushSelection[4].column);
  EXPECT_EQ(2, terrain->brushSelection[4].row);
  // Beyond the right edge, level with row 2: the last column's points
  // within 4 clip units (4 units here) of the cursor, strictly.
  terrain->PickBrushCells(Over(5.0f, 0.0f).x, Over(5.0f, 0.0f).y);
  // The last column is at x = 4. Rows 1 and 3 are sqrt(1 + 4) = 2.24 away and count; rows 0 and 4
  // are sqrt(1 + 16) = 4.12 away and don't. The 3 x 3 brush is still chosen but not applied, or
  // column 3 would appear.
  EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 1}, {4, 2}, {4, 3}}), Cells(*terrain));
  // This is about x = 19.6, z = -19.6, out of reach of the grid, and the earlier selection must
  // not linger.
  terrain->PickBrushCells(0.99f, 0.99f);
  EXPECT_TRUE(terrain->brushSelection.empty());
}

// Tool 0 raises and tool 1 lowers by 1.25 units a second at weight 1, so half a second gives
// 0.625. The stroke is switched on by hand here, without any mouse input.
TEST_F(TerrainEditingTest, HeightToolsMoveBrushCellsByTheirWeightsAndPaintNeedsALayer) {
  Terrain* terrain = MakeTerrain();
  struct Case {
    int tool;
    float seconds;
    float height;
  } cases[] = {{0, 1.0f, 1.25f}, {1, 1.0f, -1.25f}, {0, 0.5f, 0.625f}};
  for (const Case& test : cases) {
    terrain->Cell(4, 4).Height = 0;
    terrain->ChooseTool(test.tool);
    EXPECT_TRUE(terrain->editorBusy);
    terrain->brushSelection.assign(1, {4, 4, 1, 1.0f});
    terrain->strokeActive = true;
    terrain->Update(test.seconds, 0);
    EXPECT_FLOAT_EQ(test.height, terrain->Cell(4, 4).Height) << test.tool;
  }
  terrain->brushSelection.assign(1, {4, 4, 1, 0.5f});
  // The argument is a height, not a time: the 0.625 left by the last case plus 2 * 0.5 makes
  // 1.625.
  terrain->ApplyBrushHeight(2.0f);
  EXPECT_FLOAT_EQ(1.625f, terrain->Cell(4, 4).Height) << "half the weight";

  terrain->ChooseTool(2);
  terrain->brushSelection.assign(1, {4, 4, 1, 1.0f});
  terrain->strokeActive = true;
  terrain->Update(0.1f, 0);
  EXPECT_EQ(1, terrain->Cell(4, 4).TextIndex) << "only layer 0: nothing painted";
  terrain->layerCount = 3;
  terrain->currentLayer = 2;
  // The second cell differs in its paint flag, so the next update shows that the flag is honoured
  // cell by cell. The first cell takes the current layer's number.
  terrain->brushSelection.push_back({5, 4, 0, 1.0f});
  terrain->Update(0.1f, 0);
  EXPECT_EQ(2, terrain->Cell(4, 4).TextIndex);
  EXPECT_EQ(1, terrain->Cell(5, 4).TextIndex) << "its paint flag is off";
  terrain->ChooseTool(-1);
  EXPECT_FALSE(terrain->editorBusy);
}

// Raise with the 1 x 1 brush: the press over the terrain starts the stroke,
// every update raises the cells picked at the press wherever the cursor
// goes, the release ends it.
TEST_F(TerrainEditingTest, AStrokeRunsFromThePressOverTheTerrainToTheRelease) {
  Terrain* terrain = SmallTerrain();
  terrain->brushIndex = 0;
  terrain->ChooseTool(0);
  const MouseStep cell = Over(-1.0f, 1.0f);  // quad (1, 1)

  terrain->OnEditorMouse(cell);
  EXPECT_FALSE(terrain->strokeActive) << "no press yet";
  // A press counts only when the cursor is off the GUI and the last event code is 0; the next
  // steps break these conditions in turn.
  gui.mouseState = EditorGui::MousePressed;
  gui.overGui = true;
  terrain->OnEditorMouse(cell);
  EXPECT_FALSE(terrain->strokeActive) << "pressed over the GUI";
  gui.overGui = false;
  gui.lastEvent = 2;
  terrain->OnEditorMouse(cell);
  EXPECT_FALSE(terrain->strokeActive) << "the press was a widget's";
  gui.lastEvent = 0;

  // The button event is only queued here; Poll has to run before the terrain's mouse handler can
  // see the button down.
  test::EditorInputEvents::Button(true);
  test::EditorInputEvents::Poll();
  terrain->OnEditorMouse(cell);
  ASSERT_TRUE(terrain->strokeActive);
  EXPECT_TRUE(terrain->editorBusy);
  // The GUI reports the press no longer, yet the stroke goes on: that state is needed to start a
  // stroke, while the held button keeps it alive.
  gui.mouseState = 0;
  terrain->Update(1.0f, 0);
  terrain->OnEditorMouse(Over(3.0f, -3.0f));
  terrain->Update(1.0f, 0);
  // Two updates of one second at 1.25 a second make 2.5. The cursor had moved to quad (3, 3)
  // before the second, and the height still went to the cells picked at the press.
  EXPECT_FLOAT_EQ(2.5f, terrain->Cell(1, 1).Height);
  EXPECT_FLOAT_EQ(0.0f, terrain->Cell(3, 3).Height) << "the height tools keep the cells of the press";

  // Drawing writes the selection into the cells' highlight colours, so a frame has to be rendered
  // before they are checked.
  BeginFrame(0xFF000000);
  terrain->Render(0.0f, 0);
  EndFrame();
  EXPECT_EQ(0xFFFF00FFu, terrain->Cell(1, 1).highlight);
  EXPECT_EQ(0xFFFFFFFFu, terrain->Cell(2, 2).highlight);

  test::EditorInputEvents::Button(false);
  test::EditorInputEvents::Poll();
  terrain->OnEditorMouse(cell);
  EXPECT_FALSE(terrain->strokeActive);
  // One more second after the release must add nothing.
  terrain->Update(1.0f, 0);
  EXPECT_FLOAT_EQ(2.5f, terrain->Cell(1, 1).Height);
}

TEST_F(TerrainEditingTest, AddingReloadingAndDeletingLayersKeepTheirBuffersApart) {
  Terrain* terrain = MakeTerrain();
  struct Asked {
    std::string title, folder;
    DWORD flags;
  };
  std::vector<Asked> asked;
  std::string answer;
  // The recorder captures by reference, so changing the answer changes what the next dialog
  // returns; an empty answer is a cancel. The dialog's texts are copied into strings because its
  // fields are only pointers.
  SetFileDialogRecorder([&](const OPENFILENAMEA& dialog, bool save) {
    asked.push_back({dialog.lpstrTitle, dialog.lpstrInitialDir, dialog.Flags});
    return answer;
  });
  // A layer keeps the bare file name and drops the folder. The new layer goes to the end and
  // becomes current, so three additions to the base layer make a count of 4.
  for (const char* name : {"Sand.bmp", "Grass.bmp", "Rock.bmp"}) {
    answer = std::string("/somewhere/") + name;
    ASSERT_TRUE(terrain->AddLayer());
    EXPECT_STREQ(name, terrain->layers[terrain->layerCount - 1].TexName);
    EXPECT_EQ(terrain->layerCount - 1, terrain->currentLayer);
  }
  ASSERT_EQ(3u, asked.size());
  EXPECT_EQ("Select Texture", asked[0].title);
  EXPECT_EQ(CurrentFolder() + "/Data/Textures/Terra/", asked[0].folder);
  EXPECT_TRUE(asked[0].flags & OFN_FILEMUSTEXIST);

  answer = "";
  EXPECT_FALSE(terrain->AddLayer()) << "cancelled";
  EXPECT_EQ(4, terrain->layerCount);
  answer = "/elsewhere/Earth.bmp";
  terrain->currentLayer = 1;
  ASSERT_TRUE(terrain->ReloadLayer());
  EXPECT_STREQ("Earth.bmp", terrain->layers[1].TexName);

  // Points on layers 1, 2 and 3 in every third column.
  for (int r = 0; r < terrain->NumZ; ++r)
    for (int c = 0; c < terrain->NumX; ++c) terrain->Cell(c, r).TextIndex = 1 + c % 3;
  terrain->RebuildChunks();
  // A copy, not a reference, so the buffer numbers from before the deletion remain available for
  // comparison.
  const TerraChunk before = terrain->chunks[0];
  terrain->currentLayer = 2;
  terrain->DeleteLayer();
  EXPECT_EQ(3, terrain->layerCount);
  EXPECT_STREQ("Rock.bmp", terrain->layers[2].TexName);
  EXPECT_EQ(1, terrain->currentLayer);
  // Columns 0, 1 and 2 were on layers 1, 2 and 3. Points of the deleted layer 2 fall to layer 1,
  // and those of layer 3 follow their layer down to 2, which gives 1, 1, 2.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(c == 2 ? 2 : 1, terrain->Cell(c, 0).TextIndex) << c;
  const TerraChunk& after = terrain->chunks[0];
  EXPECT_EQ(before.layers[3].buffer, after.layers[2].buffer) << "the later layer moved down";
  // Parking the removed buffer in the freed slot keeps two layers from sharing one buffer and
  // leaves it ready for reuse. Its counts are zero, so the slot has nothing to draw.
  EXPECT_EQ(before.layers[2].buffer, after.layers[3].buffer)
      << "the removed buffer waits in the vacated slot";
  EXPECT_NE(after.layers[2].buffer, after.layers[3].buffer);
  EXPECT_EQ(0, after.layers[3].solidCount + after.layers[3].blendedCount);

  answer = "/somewhere/Snow.bmp";
  ASSERT_TRUE(terrain->AddLayer());
  EXPECT_EQ(before.layers[2].buffer, terrain->chunks[0].layers[3].buffer) << "the next layer takes it";

  // The limit is checked before the dialog opens, so the user isn't asked for a file that can't be
  // used.
  terrain->layerCount = Terrain::MaxLayers;
  asked.clear();
  EXPECT_FALSE(terrain->AddLayer()) << "a 36th layer";
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Terrain::MaxLayers, terrain->layerCount);
}

// Deleting layer 1 leaves -1, no current layer, rather than moving on to the base layer 0. With -1
// current, nothing is deleted and the count stays 4.
TEST_F(TerrainEditingTest, DeletingWalksTheCurrentLayerDownAndLayersWrapBothWays) {
  Terrain* terrain = MakeTerrain();
  terrain->layerCount = 4;
  struct Case {
    int current, after;
  } cases[] = {{3, 2}, {1, -1}, {-1, -1}};
  for (const Case& test : cases) {
    terrain->layerCount = 4;
    terrain->currentLayer = test.current;
    terrain->DeleteLayer();
    EXPECT_EQ(test.after, terrain->currentLayer) << test.current;
    EXPECT_EQ(test.current >= 1 ? 3 : 4, terrain->layerCount) << test.current;
  }
  // Stepping runs over layers 1 to 3 and skips the base layer: back from 1 gives 3, and forward
  // from 3 gives 1.
  terrain->layerCount = 4;
  terrain->currentLayer = 1;
  terrain->SelectPreviousLayer();
  EXPECT_EQ(3, terrain->currentLayer);
  terrain->SelectNextLayer();
  EXPECT_EQ(1, terrain->currentLayer);
  terrain->layerCount = 1;
  terrain->SelectNextLayer();
  EXPECT_EQ(1, terrain->currentLayer) << "only the base layer: nothing moves";
}

// NAN has its own row because it compares false with everything, so a check for sizes of 0 or less
// would let it through.
TEST_F(TerrainEditingTest, TheRebuildTakesOnlyGridsTheFileReaderWouldTake) {
  Terrain* terrain = MakeTerrain();
  struct Case {
    int numX, numZ;
    float sizeX, sizeZ;
    bool taken;
  } cases[] = {
      {0, 10, 50, 50, false}, {1, 10, 50, 50, false},  {514, 10, 50, 50, false}, {-4, 10, 50, 50, false},
      {10, 10, 0, 50, false}, {10, 10, 50, -1, false}, {10, 10, NAN, 50, false}, {20, 10, 50, 30, true},
  };
  for (const Case& test : cases) {
    const int numX = terrain->NumX;
    // Cleared before the call, so a 2 afterwards can only come from an accepted rebuild. A refused
    // one must leave both this and the grid alone.
    terrain->transformDirty = 0;
    EXPECT_EQ(test.taken, terrain->RebuildGrid(test.numX, test.numZ, test.sizeX, test.sizeZ)) << test.numX;
    EXPECT_EQ(test.taken ? test.numX : numX, terrain->NumX) << test.numX;
    EXPECT_EQ(test.taken ? 2 : 0, terrain->transformDirty) << test.numX;
  }
  // Only the last row was taken, so the grid is 20 * 10 = 200 points.
  EXPECT_EQ(200u, terrain->cells.size());
  EXPECT_FLOAT_EQ(30.0f, terrain->sizeZ);

  // Channels are set in percent, with 1 being green: 40 becomes 0.4. For the distance, text that
  // holds no number counts as 0.
  terrain->SetFogChannel(1, 40);
  EXPECT_FLOAT_EQ(0.4f, terrain->fogColor.g);
  terrain->SetFogDistance("123.5");
  EXPECT_FLOAT_EQ(123.5f, terrain->fgDistance);
  terrain->SetFogDistance("far");
  EXPECT_FLOAT_EQ(0.0f, terrain->fgDistance);
  const bool fogged = terrain->isFogged;
  terrain->ToggleFog();
  EXPECT_NE(fogged, terrain->isFogged);
}

TEST_F(TerrainEditingTest, TheGizmoMovesTurnsAndScalesTheTerrainUniformly) {
  Terrain* terrain = MakeTerrain();
  TransformGizmo gizmo;
  terrain->SetGizmo(&gizmo);
  terrain->SetPosition(1, 2, 3);
  terrain->sx = terrain->sy = terrain->sz = 2;
  // SyncGizmo copies from the terrain to the gizmo, and ApplyGizmo below copies back.
  terrain->SyncGizmo();
  EXPECT_FLOAT_EQ(2, gizmo.Position.y);
  EXPECT_FLOAT_EQ(2, gizmo.Scale.z);
  gizmo.Position = D3DXVECTOR3(10, 0, 0);
  // Three different scales show which one wins: x is applied to all axes, so the world matrix has
  // 3, not 5, in _22.
  gizmo.Scale = D3DXVECTOR3(3, 5, 7);
  D3DXMatrixRotationY(&gizmo.Rotation, 0.5f);
  terrain->ApplyGizmo();
  EXPECT_FLOAT_EQ(10, terrain->x);
  EXPECT_FLOAT_EQ(3, terrain->sx);
  EXPECT_FLOAT_EQ(gizmo.Rotation._13, terrain->rotation._13);
  EXPECT_EQ(0, terrain->transformDirty) << "updated at once";
  // The world matrix scales all axes by 3, turns and moves.
  EXPECT_FLOAT_EQ(10, terrain->world._41);
  EXPECT_NEAR(3 * gizmo.Rotation._11, terrain->world._11, 1e-5f);
  EXPECT_NEAR(3.0f, terrain->world._22, 1e-5f);
}

// A click over a decal's centre selects it and brings the gizmo; a click
// over the grass paints the point under it with the brush value.
TEST_F(TerrainEditingTest, ClicksPickDecalsAndPaintGrassOnlyOverTheScene) {
  Terrain* terrain = SmallTerrain();
  TransformGizmo gizmo;
  Decals* decals = Attach<Decals>(terrain);
  decals->SetGizmo(&gizmo);
  decals->SetSelected(true);
  // The decals are 4 x 4 around (-2, 2) and (2, -2) and meet only at the origin, so the click at
  // (2, -2) can mean only the second, index 1.
  for (float at : {-2.0f, 2.0f}) {
    Decal decal;
    decal.x = at;
    decal.z = -at;
    decal.dx = decal.dz = 4;
    decals->decals.push_back(decal);
  }
  decals->OnEditorMouse(Over(2, -2));
  EXPECT_EQ(-1, decals->selectedDecal) << "the button is up";
  test::EditorInputEvents::Button(true);
  test::EditorInputEvents::Poll();
  gizmo.HotY = true;
  decals->OnEditorMouse(Over(2, -2));
  EXPECT_EQ(-1, decals->selectedDecal) << "the gizmo is grabbed";
  gizmo.HotY = false;
  decals->OnEditorMouse(Over(2, -2));
  EXPECT_EQ(1, decals->selectedDecal);
  EXPECT_TRUE(gizmo.Enabled);
  // The gizmo takes the decal's centre as its position and the decal's extent as its scale.
  EXPECT_FLOAT_EQ(2.0f, gizmo.Position.x);
  EXPECT_FLOAT_EQ(4.0f, gizmo.Scale.x);

  Grass* grass = Attach<Grass>(terrain);
  grass->SetGizmo(&gizmo);
  grass->SetSelected(true);
  grass->AddLayer("Tuft.tga");
  grass->brush = 7;
  // The button is still held from the decal clicks. Over the GUI the grass still tracks the point
  // under the cursor but paints nothing.
  gui.overGui = true;
  grass->OnEditorMouse(Over(-1, 1));
  EXPECT_EQ(1, grass->pickedColumn);
  EXPECT_EQ(1, grass->pickedRow);
  EXPECT_EQ(0, grass->layers[0].density[1 + 5 * 1]) << "over the GUI";
  gui.overGui = false;
  grass->OnEditorMouse(Over(-1, 1));
  // Densities are stored row after row, so point (1, 1) of the 5-wide grid is entry 1 + 5 * 1 = 6.
  // The mesh is rebuilt with the paint: 7 tufts of 4 triangles make 28.
  EXPECT_EQ(7, grass->layers[0].density[1 + 5 * 1]);
  EXPECT_EQ(28, grass->layers[0].chunks[0].triangleCount);
  test::EditorInputEvents::Button(false);
  test::EditorInputEvents::Poll();
  grass->OnEditorMouse(Over(3, -3));
  EXPECT_EQ(3, grass->pickedColumn) << "the pick follows the cursor";
  EXPECT_EQ(0, grass->layers[0].density[3 + 5 * 3]);
}

}  // namespace
