// A line of tiles for the side-scrolling game: a list of tile pictures and
// a row of cells, each naming a tile (or -1 for none). GN_GameCore draws
// its columns from it; in the editor it is drawn on its own as flat cells
// along the node's X axis, which the cursor picks and paints.
#pragma once

#include <vector>

#include "nodes/logic/TileEntry.h"
#include "scene/SceneNode.h"

class GN_Tiled_Line : public SceneNode {
 public:
  static constexpr int RenderLevel = 0;
  // The most cells a line holds.
  static constexpr int MostCells = 4096;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void ApplyProperties() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Render(float dt, int level) override;
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // Add (a new tile) and Load (the selected tile's picture) through the
  // file dialog, Delete, and the selection of the tile list.
  void OnPanelEvent() override;
  // Shows or hides the panel; shown, the tile list and the selected tile.
  void OpenPanel(int show) override;
  void OnEditorMouse(const MouseStep& step) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // Grows the line with empty cells or cuts it from the end to n cells,
  // n kept to 0..MostCells.
  void SetCellCount(int n);
  // The cell quad, flat at height 0, a cell's width and depth Scale.
  void BuildCellQuad();
  // The tile of the cell at the column, wrapping round the line with a
  // proper modulo (negative columns too), on stage 0; an empty line, no
  // tiles, or a cell naming no tile of the list leaves the stage unbound.
  void BindCellTexture(int column) const;
  // The tile the cell at the column names, or -1.
  int TileAt(int column) const;

  std::vector<TileEntry> tiles;
  std::vector<int> tileLine = std::vector<int>(1, -1);
  int hoverCell = -1;
  int Lenght = 1;
  float Scale = 3.0f;
  int cellQuad = -1;
  int selectedTile = -1;

 private:
  // Removes the selected tile; every cell naming it or a later tile names
  // the tile before, and the selection moves to the tile before.
  void DeleteSelectedTile();
  // The tile names with the selected one chosen, its picture and its name
  // ("Not Loaded" without a selection).
  void RefreshTilePanel();
  // The last cell the editor's pick ray through the cursor hits, or -1.
  int PickCell(float cursorX, float cursorY) const;
};
