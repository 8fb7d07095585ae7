// The terrain editor's tools: brushes read from their file, picked under the
// cursor and applied every frame of a stroke (raise, lower, paint), the
// layer operations, the grid rebuild, the fog edits, the brush overlay and
// the gizmo slots.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/assets/ModelManager.h"
#include "engine/files/FileDialogs.h"
#include "engine/files/LogFile.h"
#include "engine/input/InputDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureManager.h"
#include "nodes/landscape/TerraBrushFile.h"
#include "nodes/landscape/Terrain.h"
#include "platform/system/System.h"
#include "scene/EditorGui.h"
#include "scene/GizmoExchange.h"
#include "scene/MarkerPlacement.h"

namespace {

const int RaiseTool = 0, LowerTool = 1, PaintTool = 2;
// Serves as a mark: DrawBrushOverlay writes it into the selected cells, then draws a marker where
// it finds it.
const D3DCOLOR BrushHighlight = 0xFFFF00FF;
const D3DCOLOR NoHighlight = 0xFFFFFFFF;
const float MarkerScale = 0.5f;
// The screen reach of a point of the last column or row, in clip units.
const float EdgeReach = 4.0f;
const char kPictureTitle[] = "Select Texture";
const char kPictureFolder[] = "/Data/Textures/Terra/";

D3DXVECTOR3 InWorld(const LandCell& point, const D3DXMATRIX& world) {
  const D3DXVECTOR3 local(point.x, point.Height, point.z);
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &local, &world);
  return out;
}

}  // namespace

void Terrain::ApplyGizmo() { TakeFromGizmo(*this, GizmoPosition | GizmoRotation | GizmoScale); }

void Terrain::SyncGizmo() { PutIntoGizmo(*this, GizmoPosition | GizmoRotation | GizmoScale); }

// ---- Brushes ----------------------------------------------------------------------

void Terrain::ReadBrushes(const char* path) {
  // Reset before the file is opened: without a file there is index 0 and no brush, and ExpandBrush
  // falls back to a single cell.
  brushIndex = 0;
  brushes.clear();
  FILE* file = OpenTextFile(path, "r");
  if (!file) return;
  if (!ReadBrushFile(file, brushes))
    g_Log.Write("Brush file %s is damaged: %i whole brushes read", path, static_cast<int>(brushes.size()));
  fclose(file);
}

void Terrain::ChooseTool(int tool) {
  toolMode = tool >= RaiseTool && tool <= PaintTool ? tool : -1;
  editorBusy = toolMode != -1;
  // A stroke begun with the previous tool must not go on with the new one.
  strokeActive = false;
}

// Between strokes the selection follows the cursor, and a press turns the selection just picked
// into a stroke. The release is looked for only from the next mouse step on.
void Terrain::OnEditorMouse(const MouseStep& step) {
  if (toolMode == -1) return;
  EditorGui& gui = EditorGui::Current();
  if (!strokeActive) {
    PickBrushCells(step.x, step.y);
    strokeActive =
        gui.MouseState() == EditorGui::MousePressed && gui.LastEventCode() == 0 && !gui.IsMouseOverGui(step);
    return;
  }
  // Painting follows the cursor; raising and lowering keep working on the cells picked at the
  // press.
  if (toolMode == PaintTool) PickBrushCells(step.x, step.y);
  if (!g_InputDevice.IsMouseButtonDown(0)) strokeActive = false;
}

void Terrain::StepStroke(float dt) {
  if (toolMode == RaiseTool || toolMode == LowerTool) {
    // Scaled by the frame time, so the speed does not depend on the frame rate: at full weight a
    // frame of 0.1 s moves a point by 0.125 units.
    ApplyBrushHeight(dt * (toolMode == RaiseTool ? BrushRate : -BrushRate));
    RebuildChunks();
    // Update calls PlaceInWorld before StepStroke, so the passes asked for here begin with the
    // next Update.
    transformDirty = 2;
  } else if (toolMode == PaintTool) {
    PaintBrush();
    RebuildChunks();
  }
}

void Terrain::PickBrushCells(float cursorX, float cursorY) {
  // Cleared before any test, so a cursor that meets nothing leaves an empty selection and the
  // tools change no point.
  brushSelection.clear();
  if (NumX < MinPoints || NumZ < MinPoints) return;
  D3DXVECTOR3 origin, direction;
  CursorRay(cursorX, cursorY, g_RenderDevice, origin, direction);
  int column = 0, row = 0;
  float distance = 0;
  if (PickCellByRay(origin, direction, column, row, distance)) {
    // The quad's own (c, r) stands for the hit, so a ray never centres the brush on the last
    // column or row; PickEdgePoints covers those.
    brushSelection.push_back({column, row, 1, 1.0f});
    ExpandBrush();
    return;
  }
  PickEdgePoints(cursorX, cursorY);
}

// A ray starts at the eye: triangles behind it are not hit.
bool Terrain::PickCellByRay(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, int& column, int& row,
                            float& nearest) const {
  // Tests every quad, 578 triangles on an 18 x 18 grid, because a nearer hill may hide an earlier
  // hit. The outputs are written only on a hit, so without one they keep the caller's values.
  bool found = false;
  for (int c = 0; c + 1 < NumX; ++c) {
    for (int r = 0; r + 1 < NumZ; ++r) {
      const D3DXVECTOR3 a = InWorld(Cell(c, r), world), b = InWorld(Cell(c, r + 1), world);
      const D3DXVECTOR3 d = InWorld(Cell(c + 1, r + 1), world), e = InWorld(Cell(c + 1, r), world);
      const D3DXVECTOR3 triangles[2][3] = {{a, b, d}, {a, d, e}};
      for (const D3DXVECTOR3(&t)[3] : triangles) {
        float distance = 0;
        // The found flag keeps the caller's initial distance out of the comparison; at equal
        // distances the first triangle met wins.
        if (!IntersectRayTriangle(origin, direction, t[0], t[1], t[2], distance) || distance < 0 ||
            (found && distance >= nearest))
          continue;
        found = true;
        nearest = distance;
        column = c;
        row = r;
      }
    }
  }
  return found;
}

void Terrain::PickEdgePoints(float cursorX, float cursorY) {
  D3DXMATRIX view, projection, toClip;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  // Row vectors, so the order is world, view, projection.
  D3DXMatrixMultiply(&toClip, &world, &view);
  D3DXMatrixMultiply(&toClip, &toClip, &projection);
  for (int r = 0; r < NumZ; ++r) {
    for (int c = 0; c < NumX; ++c) {
      if (c != NumX - 1 && r != NumZ - 1) continue;
      const LandCell& point = Cell(c, r);
      const D3DXVECTOR3 local(point.x, point.Height, point.z);
      D3DXVECTOR4 clip;
      D3DXVec3Transform(&clip, &local, &toClip);
      // Points at or behind the eye plane have no usable place on the screen; dividing by their w
      // would mirror them or fail.
      if (clip.w <= 0) continue;
      // Dividing the reach by w makes it shrink with distance: at w = 40 it is 0.05 of the
      // viewport's width to either side.
      const float left = ((clip.x - EdgeReach) / clip.w + 1) / 2,
                  right = ((clip.x + EdgeReach) / clip.w + 1) / 2;
      // Clip y points up and the cursor fraction down, hence the subtraction from 1.
      const float top = (1 - (clip.y + EdgeReach) / clip.w) / 2,
                  bottom = (1 - (clip.y - EdgeReach) / clip.w) / 2;
      // Every border point in reach is taken at full weight, without ExpandBrush, so several may
      // be selected at once.
      if (left < cursorX && cursorX < right && top < cursorY && cursorY < bottom)
        brushSelection.push_back({c, r, 1, 1.0f});
    }
  }
}

void Terrain::ExpandBrush() {
  if (brushSelection.empty()) return;
  // A copy, since the selection that holds it is cleared next.
  const BrushCell centre = brushSelection.front();
  brushSelection.clear();
  if (brushIndex < 0 || brushIndex >= static_cast<int>(brushes.size())) {
    brushSelection.push_back({centre.column, centre.row, 1, 1.0f});
    return;
  }
  const TerraBrush& brush = brushes[brushIndex];
  for (int d = 0; d < brush.size; ++d) {
    for (int j = 0; j < brush.size; ++j) {
      // With size 3 and half 1, a centre in column 5 covers columns 4 to 6.
      const int c = centre.column + d - brush.half, r = centre.row + j - brush.half;
      // Cells off the grid are dropped here, so ApplyBrushHeight, PaintBrush and the overlay can
      // index the grid unchecked.
      if (c < 0 || r < 0 || c >= NumX || r >= NumZ) continue;
      // Entries lie row by row, with d as the column; the brush must hold size * size of them.
      const TerraBrush::Entry& entry = brush.entries[d + brush.size * j];
      brushSelection.push_back({c, r, entry.paint, entry.weight});
    }
  }
}

void Terrain::ApplyBrushHeight(float amount) {
  // Relies on the selection belonging to the current grid; Resize clears it for that reason.
  for (const BrushCell& cell : brushSelection) Cell(cell.column, cell.row).Height += amount * cell.weight;
}

void Terrain::PaintBrush() {
  // Layer 0 is the base and cannot be painted; a current layer of -1 means none is chosen.
  if (brushSelection.empty() || layerCount < 2 || currentLayer < 1) return;
  for (const BrushCell& cell : brushSelection)
    if (cell.paint == 1) Cell(cell.column, cell.row).TextIndex = currentLayer;
}

// ---- Layers --------------------------------------------------------------------------

bool Terrain::ChoosePicture(char* name) {
  g_RenderDevice.PresentIfOddFrame(nullptr, nullptr, nullptr, nullptr);
  char chosen[kFileDialogBufferSize] = {};
  if (!ShowPictureDialog(chosen, kPictureTitle, kPictureFolder, g_RenderDevice.focusWindow)) return false;
  // snprintf returns the full length, so 128 or more means the name was cut. The callers pass a
  // local buffer, and a refused name never reaches a layer.
  if (snprintf(name, TerraMaterial::NameSize, "%s", chosen) >= TerraMaterial::NameSize) {
    g_Log.Write("Terrain %s: picture name %s is too long", Name, chosen);
    return false;
  }
  return true;
}

bool Terrain::AddLayer() {
  if (layerCount >= MaxLayers) {
    g_Log.Write("Terrain %s: no more than %i layers", Name, MaxLayers);
    return false;
  }
  char name[TerraMaterial::NameSize];
  if (!ChoosePicture(name)) return false;
  TerraMaterial& layer = layers[layerCount];
  snprintf(layer.TexName, sizeof layer.TexName, "%s", name);
  layer.texture = g_TextureManager.Load(layer.TexName, TextureFolder, true);
  // The new layer takes the old count as its index: with 3 layers it becomes layer 3 and the count
  // 4.
  currentLayer = layerCount++;
  RebuildChunks();
  return true;
}

bool Terrain::ReloadLayer() {
  if (currentLayer < 1 || currentLayer >= layerCount) return false;
  char name[TerraMaterial::NameSize];
  if (!ChoosePicture(name)) return false;
  TerraMaterial& layer = layers[currentLayer];
  snprintf(layer.TexName, sizeof layer.TexName, "%s", name);
  // Only the picture changes; the points keep their layer numbers, so the chunks need no rebuild.
  layer.texture = g_TextureManager.Load(layer.TexName, TextureFolder, true);
  return true;
}

void Terrain::DeleteLayer() {
  if (layerCount < 2 || currentLayer < 1 || currentLayer >= layerCount) return;
  const int removed = currentLayer;
  for (int i = removed; i + 1 < layerCount; ++i) layers[i] = layers[i + 1];
  layers[layerCount - 1] = TerraMaterial();
  for (TerraChunk& chunk : chunks) {
    // Saved before the shift overwrites them. Deleting layer 1 of 4 moves slots 2 and 3 to 1 and
    // 2, and slot 3 gets these handles, so no handle is lost or held by two slots.
    const int buffer = chunk.layers[removed].buffer, indices = chunk.layers[removed].indices.buffer;
    for (int i = removed; i + 1 < layerCount; ++i) chunk.layers[i] = chunk.layers[i + 1];
    chunk.layers[layerCount - 1] = TerraLayerSlot();
    chunk.layers[layerCount - 1].buffer = buffer;
    chunk.layers[layerCount - 1].indices.buffer = indices;
  }
  --layerCount;
  for (LandCell& cell : cells) {
    // Deleting layer 2 turns points of layer 3 into 2 and those of layer 2 into 1. Deleting layer
    // 1 would give 0, which the next line lifts to 1, the layer that moved down.
    if (cell.TextIndex >= removed) --cell.TextIndex;
    if (cell.TextIndex <= 0) cell.TextIndex = 1;
  }
  currentLayer = removed - 1;
  if (currentLayer >= layerCount) --currentLayer;
  // Deleting layer 1 leaves no layer chosen, even when others remain.
  if (currentLayer <= 0) currentLayer = -1;
  RebuildChunks();
}

void Terrain::SelectPreviousLayer() {
  if (layerCount < 2) return;
  // Wraps past the base layer: with 4 layers, both 1 and -1 lead to 3.
  currentLayer = currentLayer - 1 < 1 ? layerCount - 1 : currentLayer - 1;
}

void Terrain::SelectNextLayer() {
  if (layerCount < 2) return;
  // Starts at 1 when nothing is chosen, and returns there from the last layer.
  currentLayer = currentLayer + 1 < 1 || currentLayer + 1 > layerCount - 1 ? 1 : currentLayer + 1;
}

// ---- Grid and fog -----------------------------------------------------------------------

bool Terrain::RebuildGrid(int newNumX, int newNumZ, float newSizeX, float newSizeZ) {
  // Resize takes the sizes first and the counts second, the reverse of this method; int and float
  // convert silently if they are swapped.
  if (!Resize(newSizeX, newSizeZ, newNumX, newNumZ)) return false;
  // Resize makes the box from the rotation alone; PlaceInWorld then brings in the scale.
  transformDirty = 2;
  return true;
}

void Terrain::SetFogChannel(int channel, int sliderValue) {
  float* channels[3] = {&fogColor.r, &fogColor.g, &fogColor.b};
  // A slider value of 50 gives 0.5. Values are not clamped, and other channel numbers are ignored.
  if (channel >= 0 && channel < 3) *channels[channel] = static_cast<float>(sliderValue) * 0.01f;
}

void Terrain::ToggleFog() { isFogged = !isFogged; }

void Terrain::SetFogDistance(const char* text) {
  float distance = 0;
  // sscanf also reads "inf" and "nan", which the finite test turns into 0; text after a leading
  // number is ignored, so "12abc" gives 12.
  if (!text || sscanf(text, "%f", &distance) != 1 || !std::isfinite(distance)) distance = 0;
  fgDistance = distance;
}

// ---- Overlay -------------------------------------------------------------------------------

void Terrain::DrawBrushOverlay() {
  // Marks from the previous selection are wiped first, or its cells would keep their markers.
  for (LandCell& cell : cells) cell.highlight = NoHighlight;
  for (const BrushCell& cell : brushSelection) Cell(cell.column, cell.row).highlight = BrushHighlight;
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  // Added to the scene by alpha, with depth writes off so that the markers do not hide one
  // another.
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  D3DXMATRIX upright;
  D3DXMatrixIdentity(&upright);
  // Walks the cells rather than the selection, so a cell selected twice gets one marker.
  for (const LandCell& cell : cells) {
    if (cell.highlight == BrushHighlight) DrawMarker(marker, InWorld(cell, world), upright, MarkerScale);
  }
  // Depth writes go back on and blending off; the blend factors stay as set above.
  g_RenderDevice.SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}
