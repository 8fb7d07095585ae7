/*
 * Keeps a row of cells, each holding an index into a list of tile pictures, and lets the editor
 * paint that row with the mouse. After a load or a change of Scale, ApplyProperties has to run: it
 * fits the row to Lenght and refills the quad that Render draws once per cell and whose shape
 * PickCell repeats in its hit test. OnEditorMouse finds the cell under the cursor and stores the
 * tile chosen in the panel there. Drawing goes through TileAt, so an index outside the list leaves
 * a cell untextured instead of reading past the list.
 */
#include "nodes/logic/GN_Tiled_Line.h"

#include <tinyxml.h>

#include <algorithm>

#include "engine/files/XmlValues.h"
#include "engine/render/BufferManager.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "nodes/logic/PanelFields.h"
#include "scene/GizmoExchange.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamRecord.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"

namespace {

const int kIndent = 5;
const D3DCOLOR kWhite = 0xFFFFFFFF;
const int kSelectionChanged = 10;

class GN_Tiled_LineParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamInt, "Lenght", "Properties");
    AddParam(ParamFloat, "Scale", "Properties");
  }
  // The counter runs on from one BindNext to the next, so the members follow the order of Declare:
  // the int first, then the float.
  void Bind(int& counter) override {
    GN_Tiled_Line* line = static_cast<GN_Tiled_Line*>(GetOwner());
    BindNext(counter, &line->Lenght);
    BindNext(counter, &line->Scale);
  }
};

class GN_Tiled_LineType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "GN_Tiled_Line"; }
  const char* GetKind() override { return "GeomObj"; }
  bool DrawsInPlay() override { return false; }
  bool HasScale() override { return false; }
  bool HasRotation() override { return true; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\GN_Tiled_Line_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_GN_TL"; }
  const char* GetCategory() override { return "Gravenook"; }
  const char* GetButtonCaption() override { return "TiledLine"; }
  SceneNode* Create() override {
    GN_Tiled_Line* line = NewNode<GN_Tiled_Line>();
    line->Init();
    return line;
  }
  // Create runs Init, which puts the copy into the render queue under its own pointer, before the
  // source's values are assigned over the defaults.
  SceneNode* Clone(SceneNode* source) override {
    GN_Tiled_Line* line = static_cast<GN_Tiled_Line*>(Create());
    *line = *static_cast<GN_Tiled_Line*>(source);
    return line;
  }
  ParamTable* GetParamTable() override { return &table; }

  GN_Tiled_LineParamTable table;
};

GN_Tiled_LineType type;

// A translation alone: the cell's size is already in the quad's corners, so a scale here would
// count Scale twice.
void PlaceCell(float x, float y, float z) {
  D3DXMATRIX world;
  D3DXMatrixTranslation(&world, x, y, z);
  g_RenderDevice.SetWorldMatrix(world);
}

}  // namespace

NodeTypeDesc* GN_Tiled_Line::Descriptor() { return &type; }

void GN_Tiled_Line::Init() {
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  SetPosition(0.0f, 0.0f, 0.0f);
  sx = sy = sz = 1.0f;
  transformDirty = 2;
  Scale = 3.0f;
  Lenght = 1;
  tileLine.assign(1, -1);
  hoverCell = selectedTile = -1;
  // Room for the four corners only; their contents come from BuildCellQuad, called by
  // ApplyProperties.
  g_BufferManager.CreateVertexBuffer(cellQuad, g_BufferManager.meshVertexFormat, 4);
}

void GN_Tiled_Line::ApplyProperties() {
  // The clamped value is stored back, so the property agrees with the row's real size: -3 becomes
  // 0 and 5000 becomes 4096.
  Lenght = std::min(std::max(Lenght, 0), MostCells);
  SetCellCount(Lenght);
  BuildCellQuad();
}

void GN_Tiled_Line::SaveProperties(TextFileWriter& writer) {
  for (const TileEntry& tile : tiles) {
    writer.WriteIndented(kIndent, "<Tile>\n");
    WriteStringProperty(writer, kIndent + 1, "name", tile.picture.fileName);
    WriteStringProperty(writer, kIndent + 1, "path", tile.picture.folder);
    writer.WriteIndented(kIndent, "</Tile>\n");
  }
  // Taken by reference because WriteIntProperty wants an address. Empty cells are written too, as
  // -1, since a cell's place in the file is its column.
  for (const int& cell : tileLine) {
    writer.WriteIndented(kIndent, "<TileLine>\n");
    WriteIntProperty(writer, kIndent + 1, "tile", &cell);
    writer.WriteIndented(kIndent, "</TileLine>\n");
  }
}

// The "Tile" children with their pictures loaded at once, then the
// "TileLine" cells, in file order; ApplyProperties then fits the line to
// "Lenght", which bounds what a file can make it hold.
void GN_Tiled_Line::LoadProperties(const TiXmlElement* properties) {
  tiles.clear();
  tileLine.clear();
  for (const TiXmlElement* element = properties->FirstChildElement("Tile"); element;
       element = element->NextSiblingElement("Tile")) {
    TileEntry tile;
    ReadStringProperty(element, "name", tile.picture.fileName);
    ReadStringProperty(element, "path", tile.picture.folder);
    tile.texture = LoadFileTexture(tile.picture);
    tiles.push_back(tile);
  }
  for (const TiXmlElement* element = properties->FirstChildElement("TileLine");
       element && static_cast<int>(tileLine.size()) < MostCells;
       element = element->NextSiblingElement("TileLine")) {
    // Each element takes up one column even if its index names no tile, so the later cells keep
    // their places; TileAt judges the index when it is used.
    int cell = -1;
    ReadIntProperty(element, "tile", &cell);
    tileLine.push_back(cell);
  }
}

// The editor's view of the line (the descriptor keeps it out of play).
void GN_Tiled_Line::Render(float dt, int level) {
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  g_BufferManager.SetVertexBuffer(0, cellQuad);
  for (int i = 0; i < static_cast<int>(tileLine.size()); ++i) {
    PlaceCell(x + i * Scale, y, z);
    BindCellTexture(i);
    g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    // The hovered cell gets a second, untextured draw from the same four corners: three line
    // segments along the far edge, across the diagonal and along the near edge, a Z over the tile.
    if (i != hoverCell) continue;
    g_RenderDevice.SetTexture(0, nullptr);
    g_RenderDevice.DrawPrimitive(D3DPT_LINESTRIP, 0, 3);
  }
  // The world matrix still holds the last cell's place, so it is reset, as is blending, to keep
  // both from leaking into whatever is drawn next.
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  g_RenderDevice.SetWorldMatrix(identity);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

// Only while the node may be moved in the editor.
void GN_Tiled_Line::ApplyGizmo() {
  if (freeToMove) TakeFromGizmo(*this, GizmoPosition);
}

void GN_Tiled_Line::SyncGizmo() {
  if (freeToMove) PutIntoGizmo(*this, GizmoPosition);
}

void GN_Tiled_Line::OnPanelEvent() {
  // Worked out before the branches because Load and Del index the list with selectedTile, which
  // may be -1.
  const bool chosen = selectedTile >= 0 && selectedTile < static_cast<int>(tiles.size());
  if (IsPanelPressed("IDTL_Add")) {
    TileEntry tile;
    // Leaving here when no file is chosen keeps an empty tile out of the list; the new entry is
    // added only once its texture has been requested.
    if (!ChoosePanelFile(tile.picture)) return;
    tile.texture = LoadFileTexture(tile.picture);
    tiles.push_back(tile);
    selectedTile = static_cast<int>(tiles.size()) - 1;
  } else if (IsPanelPressed("IDTL_Load") && chosen) {
    TileEntry& tile = tiles[selectedTile];
    if (!ChoosePanelFile(tile.picture)) return;
    tile.texture = LoadFileTexture(tile.picture);
  } else if (IsPanelPressed("IDTL_Del") && chosen) {
    DeleteSelectedTile();
  } else if (g_GuiRoot.IsEvent("IDTL_TileList", kSelectionChanged)) {
    selectedTile = g_GuiRoot.GetSelectionById("IDTL_TileList");
  } else {
    // Events that concern none of these widgets must not reach the refresh below, which clears and
    // refills the list.
    return;
  }
  RefreshTilePanel();
}

void GN_Tiled_Line::OpenPanel(int show) {
  ShowNodePanel("IDD_GN_TL", show);
  if (show) RefreshTilePanel();
}

void GN_Tiled_Line::OnEditorMouse(const MouseStep& step) {
  // Without tiles there is nothing to paint, so no cell is picked or highlighted. Otherwise
  // PickCell gives -1 or an index inside tileLine, which makes the write below valid.
  hoverCell = tiles.empty() ? -1 : PickCell(step.x, step.y);
  if (hoverCell >= 0 && selectedTile >= 0 && step.buttons[0]) tileLine[hoverCell] = selectedTile;
}

void GN_Tiled_Line::Release() { RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr); }

NodeTypeDesc* GN_Tiled_Line::GetDescriptor() { return &type; }

void GN_Tiled_Line::SetCellCount(int n) { tileLine.resize(std::min(std::max(n, 0), MostCells), -1); }

void GN_Tiled_Line::BuildCellQuad() {
  // Far left, far right, near left, near right: the order a two-triangle strip needs, with the
  // normal pointing up and the picture's top (v = 0) on the far edge. Scale is baked in, so a new
  // Scale shows only after this runs again.
  const MeshVertex corners[4] = {{0, 0, Scale, 0, 1, 0, kWhite, 0, 0},
                                 {Scale, 0, Scale, 0, 1, 0, kWhite, 1, 0},
                                 {0, 0, 0, 0, 1, 0, kWhite, 0, 1},
                                 {Scale, 0, 0, 0, 1, 0, kWhite, 1, 1}};
  g_BufferManager.FillVertexBuffer(cellQuad, corners, sizeof corners);
}

void GN_Tiled_Line::BindCellTexture(int column) const {
  const int tile = TileAt(column);
  if (tile < 0)
    g_RenderDevice.SetTexture(0, nullptr);
  else
    g_TextureManager.SetTexture(0, tiles[tile].texture);
}

int GN_Tiled_Line::TileAt(int column) const {
  const int count = static_cast<int>(tileLine.size());
  if (tiles.empty() || count == 0) return -1;
  // C++ gives a negative remainder for a negative column, hence the second step. With 4 cells,
  // column -1 gives -1, then 3, then 3; column 5 gives 1, then 5, then 1.
  const int tile = tileLine[(column % count + count) % count];
  return tile >= 0 && tile < static_cast<int>(tiles.size()) ? tile : -1;
}

// The ray from the eye through the cursor, against each cell's two
// triangles at the node's height.
int GN_Tiled_Line::PickCell(float cursorX, float cursorY) const {
  D3DXVECTOR3 origin, direction;
  CursorRay(cursorX, cursorY, g_RenderDevice, origin, direction);
  int hit = -1;
  for (int i = 0; i < static_cast<int>(tileLine.size()); ++i) {
    // The same spacing and corners as Render and BuildCellQuad; a change to one must be made in
    // the others, or the cursor picks a different cell from the one drawn under it.
    const float left = x + i * Scale, right = left + Scale;
    const D3DXVECTOR3 nearLeft(left, y, z), nearRight(right, y, z), farLeft(left, y, z + Scale),
        farRight(right, y, z + Scale);
    float distance = -1.0f;
    const bool front = IntersectRayTriangle(origin, direction, farLeft, farRight, nearLeft, distance) ||
                       IntersectRayTriangle(origin, direction, farRight, nearRight, nearLeft, distance);
    // A negative distance lies behind the eye and is refused. The loop goes on after a hit, so on
    // an edge shared by two cells the higher column wins.
    if (front && distance >= 0.0f) hit = i;
  }
  return hit;
}

// Needs a valid selectedTile, which OnPanelEvent checks. Deleting tile 1 of three turns the cells
// 0, 1, 2, -1 into 0, 0, 1, -1 and selects tile 0. Deleting tile 0 makes its cells -1, which is
// empty, and leaves no selection.
void GN_Tiled_Line::DeleteSelectedTile() {
  tiles.erase(tiles.begin() + selectedTile);
  for (int& cell : tileLine) {
    if (cell >= selectedTile) --cell;
  }
  --selectedTile;
}

void GN_Tiled_Line::RefreshTilePanel() {
  g_GuiRoot.ClearItemsById("IDTL_TileList");
  for (const TileEntry& tile : tiles) g_GuiRoot.AddItemById("IDTL_TileList", tile.picture.fileName);
  const bool chosen = selectedTile >= 0 && selectedTile < static_cast<int>(tiles.size());
  g_GuiRoot.SetSelectionById("IDTL_TileList", chosen ? selectedTile : -1);
  // An empty handle without a selection, so the preview doesn't keep the picture of a tile that is
  // no longer chosen.
  g_GuiRoot.SetImageById("IDTL_Tex", chosen ? tiles[selectedTile].texture : TextureHandle());
  g_GuiRoot.SetTextById("IDTL_Load", chosen ? tiles[selectedTile].picture.fileName : "Not Loaded");
}
