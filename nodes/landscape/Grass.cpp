/*
 * Grows tufts of grass on the terrain from layers, each with a picture, size ranges and a tuft
 * count for every grid point. The counts are what is saved, loaded and painted; the meshes are
 * derived from them by BuildLayerMesh, which scatters the tufts at random. FollowGrid must fit the
 * counts to the terrain's present size before they are indexed. Vertices are drawn from a budget
 * shared by the scene, and a layer's share is worked out from its triangle counts, so it has to be
 * given back before those change. The panel and the mouse work on selectedLayer, -1 for none.
 */
#include "nodes/landscape/Grass.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

#include "engine/assets/EffectManager.h"
#include "engine/assets/ModelManager.h"
#include "engine/files/LogFile.h"
#include "engine/files/TextFileWriter.h"
#include "engine/files/XmlValues.h"
#include "engine/input/InputDevice.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureManager.h"
#include "gui/EditBox.h"
#include "gui/GuiRoot.h"
#include "nodes/landscape/PanelPicture.h"
#include "nodes/landscape/Terrain.h"
#include "platform/system/System.h"
#include "scene/EditorGui.h"
#include "scene/GfxTypeDesc.h"
#include "scene/MarkerPlacement.h"
#include "scene/NodePanel.h"
#include "scene/RenderQueue.h"
#include "scene/SceneBudget.h"
#include "scene/TransformGizmo.h"

namespace {

const char kPictureFolder[] = "Data/Textures/Grass/";
// Two quads of six corners, or four triangles.
const size_t kTuftVertices = 12;
const float kFarthestPick = 5000.0f;
const float kMarkerScale = 0.5f;
const char kPanelId[] = "IDD_TerraGrass";
const char kPictureStart[] = "/Data/Textures/Grass/";
const char kLayerList[] = "IDTG_TexList";
const char kBrushSlider[] = "IDTG_Brush";
// MinHgt, MaxHgt, MinWd and MaxWd, in this order.
const char* const kSizeBoxes[] = {"IDTG_MinHgt", "IDTG_MaxHgt", "IDTG_MinWd", "IDTG_MaxWd"};

// size is an index into kSizeBoxes, 0 to 3, and is not checked; the order of the array here must
// match the boxes.
float* SizesOf(GrassLayer& layer, int size) {
  float* sizes[] = {&layer.MinHgt, &layer.MaxHgt, &layer.MinWd, &layer.MaxWd};
  return sizes[size];
}

class GrassType : public GfxTypeDesc {
 public:
  GrassType() { AddParent("Terrain"); }
  const char* GetKey() override { return "Grass"; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\GFX_TerraGrass_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_TerraGrass"; }
  NodeGfx* Create() override { return NewGfx<Grass>(); }
  // The copy owns its counts (copied) and builds buffers of its own.
  NodeGfx* Clone(NodeGfx* source) override {
    Grass* copy = NewGfx<Grass>();
    *copy = *static_cast<Grass*>(source);
    // The copied chunks still name the source's buffers. Were they kept, RebuildAll would build
    // into those buffers and give back vertices that the source still holds.
    for (GrassLayer& layer : copy->layers) layer.chunks.clear();
    copy->RebuildAll();
    return copy;
  }
};

GrassType type;

// Scales a random number to 0 .. 1 with both ends included: 32767 gives exactly 1.
float Draw() { return static_cast<float>(CrtRand()) / 32767.0f; }

// The layer's share of the vertex budget, derived from its triangle counts. It must be read before
// a count is zeroed or the chunks are cleared, or the share is never given back.
size_t HeldVertices(const GrassLayer& layer) {
  size_t held = 0;
  for (const GrassLayer::Chunk& chunk : layer.chunks) held += static_cast<size_t>(chunk.triangleCount) * 3;
  return held;
}

// The tuft's two crossed quads, (x, z) offsets of each vertex's corner as
// multiples of the half width and its height as a multiple of the height.
struct TuftCorner {
  float across, up, u, v;
};
// Upper corners take v = 0, the top of the picture. The six corners serve both quads;
// BuildLayerMesh decides whether across runs along x or z.
const TuftCorner kTuft[6] = {{1, 0, 0, 1}, {1, 1, 0, 0},  {-1, 0, 1, 1},
                             {1, 1, 0, 0}, {-1, 1, 1, 0}, {-1, 0, 1, 1}};

}  // namespace

GfxTypeDesc* Grass::Descriptor() { return &type; }

GfxTypeDesc* Grass::GetDescriptor() { return &type; }

Terrain* Grass::GetTerrain() const { return static_cast<Terrain*>(parent); }

void Grass::Save(TextFileWriter& writer) {
  for (GrassLayer& layer : layers) {
    // Makes the list of counts exactly NumX x NumZ long, row after row, the order in which Load
    // hands them out again.
    FollowGrid(layer);
    writer.WriteIndented(5, "<Grass>\n");
    writer.WriteIndented(6, "<TexName val=\"%s\">\n</TexName>\n",
                         EscapeXmlAttribute(layer.texture.name).c_str());
    WriteFloatProperty(writer, 6, "MinHgt", &layer.MinHgt);
    WriteFloatProperty(writer, 6, "MaxHgt", &layer.MaxHgt);
    WriteFloatProperty(writer, 6, "MinWd", &layer.MinWd);
    WriteFloatProperty(writer, 6, "MaxWd", &layer.MaxWd);
    for (int32_t count : layer.density)
      writer.WriteIndented(6, "<Intencity val=\"%i\">\n</Intencity>\n", count);
    writer.WriteIndented(5, "</Grass>\n");
  }
}

// Counts outside 0 .. MaxDensity are clamped into it.
void Grass::Load(const TiXmlElement* properties) {
  Terrain* terrain = GetTerrain();
  for (const TiXmlElement* element = properties->FirstChildElement("Grass"); element;
       element = element->NextSiblingElement("Grass")) {
    GrassLayer layer;
    char name[TextureHandle::NameLength];
    if (ReadStringProperty(element, "TexName", name))
      layer.texture = g_TextureManager.Load(name, kPictureFolder, true);
    ReadFloatProperty(element, "MinHgt", &layer.MinHgt);
    ReadFloatProperty(element, "MaxHgt", &layer.MaxHgt);
    ReadFloatProperty(element, "MinWd", &layer.MinWd);
    ReadFloatProperty(element, "MaxWd", &layer.MaxWd);
    // Sized from the terrain, so the parent must be attached before loading; without one the layer
    // gets no counts.
    layer.densityNumX = terrain ? terrain->NumX : 0;
    layer.densityNumZ = terrain ? terrain->NumZ : 0;
    layer.density.assign(static_cast<size_t>(layer.densityNumX) * static_cast<size_t>(layer.densityNumZ), 0);
    const TiXmlElement* count = element->FirstChildElement("Intencity");
    for (int32_t& point : layer.density) {
      // Points past the end of a short list keep 0, and surplus elements are ignored.
      if (!count) break;
      const char* text = count->Attribute("val");
      point = std::clamp(text ? atoi(text) : 0, 0, MaxDensity);
      count = count->NextSiblingElement("Intencity");
    }
    layers.push_back(layer);
  }
  // Gives the new layers their chunk, without which BuildLayerMesh returns at once.
  RebuildAll();
  for (GrassLayer& layer : layers) BuildLayerMesh(layer);
  if (!layers.empty()) selectedLayer = 0;
}

void Grass::AttachTo(SceneNode* node) {
  RenderQueue::Instance().Add(this, nullptr, &RenderGfxEntry, RenderLevel);
  parent = node;
  selectedLayer = -1;
  pickedColumn = pickedRow = -1;
  brush = 5;
  time = 0;
  marker = g_ModelManager.Load("Sphere.emd", "Data/Editor/Meshes/");
}

void Grass::Update(float dt, int code) { time += dt; }

void Grass::Render(float dt, int level) {
  Terrain* terrain = GetTerrain();
  if (!terrain) return;
  D3DXMATRIX view, projection, toScreen;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  D3DXMatrixMultiply(&toScreen, &terrain->world, &view);
  // Row-vector order, world, view, projection; D3DX allows the output to be one of the inputs.
  D3DXMatrixMultiply(&toScreen, &toScreen, &projection);
  const EffectHandle effect = g_EffectManager.Find("Grass");
  g_EffectManager.SetMatrix(effect, "matWorldViewProj", toScreen);
  g_EffectManager.SetFloat(effect, "fTime", time);
  g_EffectManager.Begin(effect, "Grass");
  while (g_EffectManager.BeginPass(effect)) {
    for (const GrassLayer& layer : layers) {
      g_TextureManager.SetTexture(0, layer.texture);
      for (const GrassLayer::Chunk& chunk : layer.chunks) {
        // A layer without tufts may have no buffer, or still hold one from an earlier build that
        // must not be drawn.
        if (chunk.triangleCount <= 0) continue;
        g_BufferManager.SetVertexBuffer(0, chunk.vertexBuffer);
        g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLELIST, 0, chunk.triangleCount);
      }
    }
    g_EffectManager.EndPass(effect);
  }
  g_EffectManager.End(effect);
  if (selected) DrawPickedPoint(*terrain);
}

void Grass::DrawPickedPoint(const Terrain& terrain) const {
  // The point was picked at an earlier mouse step and the grid may have shrunk since.
  if (pickedColumn < 0 || pickedColumn >= terrain.NumX || pickedRow < 0 || pickedRow >= terrain.NumZ) return;
  const LandCell& point = terrain.Cell(pickedColumn, pickedRow);
  const D3DXVECTOR3 local(point.x, point.Height, point.z);
  D3DXVECTOR3 at;
  D3DXVec3TransformCoord(&at, &local, &terrain.world);
  D3DXMATRIX upright;
  D3DXMatrixIdentity(&upright);
  DrawMarker(marker, at, upright, kMarkerScale);
}

void Grass::SyncGizmo() { DisableGizmo(); }

void Grass::OnPanelEvent() {
  char picture[TextureHandle::NameLength];
  if (IsPanelPressed("IDTG_Add") &&
      ChoosePanelPicture(picture, sizeof picture, "Select Texture", kPictureStart)) {
    AddLayer(picture);
    FillPanel();
  }
  // The selection is tested before the picture dialogue, so none opens when there is no layer to
  // receive the choice.
  if (IsPanelPressed("IDTG_Load") && HasSelection() &&
      ChoosePanelPicture(picture, sizeof picture, "SelectTexture", kPictureStart)) {
    SetSelectedPicture(picture);
    FillPanel();
  }
  if (IsPanelPressed("IDTG_Del") && HasSelection()) {
    DeleteSelectedLayer();
    FillPanel();
  }
  // A selection outside the list selects no layer.
  if (g_GuiRoot.IsEvent(kLayerList, kEventSelectionChanged)) {
    const int chosen = g_GuiRoot.GetSelectionById(kLayerList);
    selectedLayer = chosen >= 0 && chosen < static_cast<int>(layers.size()) ? chosen : -1;
    FillPanel();
    SyncGizmo();
  }
  if (g_GuiRoot.IsEvent(kBrushSlider, kEventValueChanged)) brush = g_GuiRoot.GetValueById(kBrushSlider);
  // The boxes are read first, so the mesh shows the sizes just entered.
  for (const char* box : kSizeBoxes) {
    if (!g_GuiRoot.IsEvent(box, kEventEnter) || !HasSelection()) continue;
    ReadSizes();
    BuildLayerMesh(layers[selectedLayer]);
  }
}

void Grass::OpenPanel(int show) {
  g_GuiRoot.SetVisibleById(kPanelId, show != 0);
  if (!show) return;
  g_GuiRoot.SetRangeById(kBrushSlider, MaxDensity);
  g_GuiRoot.SetValueById(kBrushSlider, brush);
  FillPanel();
}

void Grass::ReadPanel() {
  g_GuiRoot.SetCheckedById("IDTG_ED", editorBusy ? 1 : 0);
  if (HasSelection()) ReadSizes();
}

// Picks on each step while the node is selected, so the marker follows the cursor without a button
// held. Painting also needs button 0 down, the cursor off the editor's windows, no modal window
// and no gizmo drag. The count is set and not added to, so holding still does not thicken the
// grass.
void Grass::OnEditorMouse(const MouseStep& step) {
  if (!selected) return;
  Pick(step.x, step.y);
  EditorGui& gui = EditorGui::Current();
  if (!g_InputDevice.IsMouseButtonDown(0) || !gui.IsInitialised() || gui.IsModal() ||
      gui.IsMouseOverGui(step) || (gizmo && gizmo->IsDragging()))
    return;
  if (pickedColumn >= 0 && selectedLayer >= 0 && selectedLayer < static_cast<int>(layers.size()))
    PaintPoint(pickedColumn, pickedRow);
}

void Grass::Pick(float cursorX, float cursorY) {
  // Cleared first, so a miss, or a hit at 5000 units or more, leaves no point to mark or paint.
  pickedColumn = pickedRow = -1;
  Terrain* terrain = GetTerrain();
  if (!terrain) return;
  D3DXVECTOR3 origin, direction;
  CursorRay(cursorX, cursorY, g_RenderDevice, origin, direction);
  int c = 0, r = 0;
  float distance = 0;
  if (!terrain->PickCellByRay(origin, direction, c, r, distance) || distance >= kFarthestPick) return;
  pickedColumn = c;
  pickedRow = r;
}

void Grass::FillPanel() {
  g_GuiRoot.ClearItemsById(kLayerList);
  for (const GrassLayer& layer : layers) g_GuiRoot.AddItemById(kLayerList, layer.texture.name);
  g_GuiRoot.SetSelectionById(kLayerList, selectedLayer);
  const bool hasSelection = HasSelection();
  g_GuiRoot.SetImageById("IDTG_Tex", hasSelection ? layers[selectedLayer].texture : TextureHandle());
  g_GuiRoot.SetTextById("IDTG_Load", hasSelection ? layers[selectedLayer].texture.name : "Not Loaded");
  for (int size = 0; size < 4; ++size) {
    // Without a layer the boxes are read-only and empty, as there is nothing for an entered size
    // to go to.
    g_GuiRoot.SetStyleById(kSizeBoxes[size], hasSelection ? EditBox::kUnsignedDecimal : EditBox::kReadOnly);
    if (hasSelection)
      ShowPanelNumber(kSizeBoxes[size], *SizesOf(layers[selectedLayer], size));
    else
      g_GuiRoot.SetTextById(kSizeBoxes[size], "");
  }
}

void Grass::Release() {
  RenderQueue::Instance().Remove(this, nullptr, &RenderGfxEntry);
  // Returns the vertices to the scene's budget as well as the buffers, so that other terrain nodes
  // can use them.
  for (GrassLayer& layer : layers) FreeMesh(layer);
}

bool Grass::HasSelection() const {
  return selectedLayer >= 0 && selectedLayer < static_cast<int>(layers.size());
}

// "%f" of each edited box, 0 when it holds no finite number.
void Grass::ReadSizes() {
  // Indexes the layers unchecked; both callers test HasSelection first.
  for (int size = 0; size < 4; ++size)
    ReadEditedNumber(kSizeBoxes[size], *SizesOf(layers[selectedLayer], size));
}

// Fits the counts to a resized grid: points in both grids keep theirs, new ones start at 0. The
// index depends on the row length, so the copy goes point by point: from 3 to 4 columns, the count
// at column 1, row 2 moves from index 7 to 9.
void Grass::FollowGrid(GrassLayer& layer) const {
  Terrain* terrain = GetTerrain();
  if (!terrain || (layer.densityNumX == terrain->NumX && layer.densityNumZ == terrain->NumZ)) return;
  std::vector<int32_t> remapped(static_cast<size_t>(terrain->NumX) * static_cast<size_t>(terrain->NumZ), 0);
  for (int r = 0; r < std::min(terrain->NumZ, layer.densityNumZ); ++r)
    for (int c = 0; c < std::min(terrain->NumX, layer.densityNumX); ++c)
      remapped[c + r * terrain->NumX] = layer.density[c + r * layer.densityNumX];
  layer.density.swap(remapped);
  layer.densityNumX = terrain->NumX;
  layer.densityNumZ = terrain->NumZ;
}

// Each layer keeps its buffer handle, recreated in place by the next build,
// and gives back what its old chunk held before the build takes its share.
void Grass::RebuildAll() {
  Terrain* terrain = GetTerrain();
  if (!terrain) return;
  for (GrassLayer& layer : layers) {
    FollowGrid(layer);
    const int buffer = layer.chunks.empty() ? -1 : layer.chunks[0].vertexBuffer;
    // Must come before the chunks are cleared, since the share is read from them.
    SceneBudget::GroundVertices().Give(HeldVertices(layer));
    layer.chunks.clear();
    GrassLayer::Chunk chunk;
    // A grid of N points has N - 1 cells along a side.
    chunk.columns = terrain->NumX - 1;
    chunk.rows = terrain->NumZ - 1;
    chunk.vertexBuffer = buffer;
    layer.chunks.push_back(chunk);
    BuildLayerMesh(layer);
  }
}

// Replaces the layer's mesh by one made from its present counts. The old share is given back and
// the triangle count zeroed at once, so the share cannot be returned twice and a return further
// down leaves an empty layer whose buffer handle is kept. Nothing here reseeds the random numbers,
// so painting one point places all the layer's tufts anew.
void Grass::BuildLayerMesh(GrassLayer& layer) {
  Terrain* terrain = GetTerrain();
  if (!terrain || layer.chunks.empty()) return;
  FollowGrid(layer);
  GrassLayer::Chunk& chunk = layer.chunks[0];
  SceneBudget::GroundVertices().Give(HeldVertices(layer));
  chunk.triangleCount = 0;
  size_t total = 0;
  // Negative counts add nothing, in agreement with the loop below, which skips them.
  for (int32_t count : layer.density) total += static_cast<size_t>(std::max(count, 0));
  if (total == 0) return;
  const size_t tufts = GrantTufts(layer, total);
  if (tufts < total && !cutLogged) {
    cutLogged = true;
    g_Log.Write(
        "Grass on \"%s\": %zu of %zu tufts of a layer are built, the rest pass the bound of %zu vertices",
        terrain->Name, tufts, total, MaxVertices);
  }
  if (tufts == 0) return;
  std::vector<MeshVertex> vertices(tufts * kTuftVertices);
  MeshVertex* out = vertices.data();
  MeshVertex* const end = out + vertices.size();
  // Points are filled row by row from the first, so when fewer tufts are granted than wanted, the
  // last rows go bare.
  for (int r = 0; r < terrain->NumZ && out < end; ++r) {
    for (int c = 0; c < terrain->NumX && out < end; ++c) {
      const LandCell& point = terrain->Cell(c, r);
      for (int tuft = 0; tuft < layer.density[c + r * terrain->NumX] && out < end; ++tuft) {
        // Linear between the bounds: with 10 and 30, a draw of 0.25 gives 15. The width is drawn
        // the same way and halved, as the corners lie on both sides of the centre.
        const float height = layer.MinHgt + Draw() * (layer.MaxHgt - layer.MinHgt);
        const float half = (layer.MinWd + Draw() * (layer.MaxWd - layer.MinWd)) * 0.5f;
        // Spreads tufts half a cell to either side of the point: x = 100 with cells 20 wide gives
        // 90 to 110. Tufts of border points can therefore fall outside the grid.
        const float bx = (point.x - terrain->cellWidth / 2) + Draw() * terrain->cellWidth;
        const float bz = (point.z - terrain->cellDepth / 2) + Draw() * terrain->cellDepth;
        // Taken at the tuft's own place and not at the grid point, so the tufts follow a slope.
        const float by = terrain->GetHeightAt(bx, bz);
        // The first quad stands along x, the second along z. The position holds just the corner's
        // offset, and the three floats where the ocean's vertices keep their normal hold the
        // tuft's base. With half = 4 and height = 15, the upper corner with across = -1 is (-4,
        // 15, 0) in the first quad and (0, 15, -4) in the second.
        for (int quad = 0; quad < 2; ++quad) {
          for (const TuftCorner& corner : kTuft) {
            const float offset = corner.across * half;
            *out++ = {quad == 0 ? offset : 0.0f,
                      corner.up * height,
                      quad == 0 ? 0.0f : offset,
                      bx,
                      by,
                      bz,
                      0xFFFFFFFF,
                      corner.u,
                      corner.v};
          }
        }
      }
    }
  }
  g_BufferManager.CreateVertexBuffer(chunk.vertexBuffer, g_BufferManager.meshVertexFormat,
                                     static_cast<int>(vertices.size()));
  g_BufferManager.FillVertexBuffer(chunk.vertexBuffer, vertices.data(),
                                   static_cast<UINT>(vertices.size() * sizeof(MeshVertex)));
  // Set last, once the buffer is filled; it also records the share taken, as 4 triangles x 3
  // equals the 12 vertices of a tuft.
  chunk.triangleCount = static_cast<int>(tufts * 4);
}

// Takes vertices for up to the wanted number of tufts, within the node's own bound and what the
// scene's budget grants. The layer must be an element of layers, as it is told apart by address,
// and must have given back its old share.
size_t Grass::GrantTufts(const GrassLayer& layer, size_t wanted) {
  size_t others = 0;
  for (const GrassLayer& other : layers)
    if (&other != &layer) others += HeldVertices(other);
  // Capping the others' total at MaxVertices keeps the unsigned subtraction from wrapping round.
  const size_t room = (MaxVertices - std::min(others, MaxVertices)) / kTuftVertices;
  SceneBudget& budget = SceneBudget::GroundVertices();
  const size_t taken = budget.Take(std::min(wanted, room) * kTuftVertices);
  // Keeps whole tufts only: of 100 vertices granted, 4 go back and 96 make 8 tufts, the very
  // number HeldVertices later reports.
  budget.Give(taken % kTuftVertices);
  return taken / kTuftVertices;
}

// The share goes back before the counts are zeroed. The chunks stay, with handle -1, so a later
// build can create a new buffer.
void Grass::FreeMesh(GrassLayer& layer) {
  SceneBudget::GroundVertices().Give(HeldVertices(layer));
  for (GrassLayer::Chunk& chunk : layer.chunks) {
    g_BufferManager.ReleaseVertexBuffer(chunk.vertexBuffer);
    chunk.vertexBuffer = -1;
    chunk.triangleCount = 0;
  }
}

void Grass::AddLayer(const char* picture) {
  GrassLayer layer;
  layer.texture = g_TextureManager.Load(picture, kPictureFolder, true);
  layers.push_back(layer);
  selectedLayer = static_cast<int>(layers.size()) - 1;
  // Gives the new layer its chunk; until then painting it would build no mesh.
  RebuildAll();
}

void Grass::SetSelectedPicture(const char* picture) {
  if (selectedLayer < 0 || selectedLayer >= static_cast<int>(layers.size())) return;
  // No rebuild is needed, as the picture is bound at drawing and does not shape the mesh.
  layers[selectedLayer].texture = g_TextureManager.Load(picture, kPictureFolder, true);
}

void Grass::DeleteSelectedLayer() {
  if (selectedLayer < 0 || selectedLayer >= static_cast<int>(layers.size())) return;
  // Before the erase, which would otherwise lose the buffer handle and the share. The rebuild
  // afterwards lets the remaining layers use the freed room for tufts that were cut.
  FreeMesh(layers[selectedLayer]);
  layers.erase(layers.begin() + selectedLayer);
  selectedLayer = -1;
  RebuildAll();
}

void Grass::PaintPoint(int c, int r) {
  Terrain* terrain = GetTerrain();
  if (!terrain || selectedLayer < 0 || selectedLayer >= static_cast<int>(layers.size())) return;
  GrassLayer& layer = layers[selectedLayer];
  // Must precede the write, whose index uses the terrain's present row length.
  FollowGrid(layer);
  if (c < 0 || r < 0 || c >= terrain->NumX || r >= terrain->NumZ) return;
  layer.density[c + r * terrain->NumX] = std::clamp(brush, 0, MaxDensity);
  BuildLayerMesh(layer);
}
