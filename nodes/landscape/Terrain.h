// A height grid over a rectangle of the node's local x/z plane, drawn as one
// mesh whose points blend between texture layers, lit by the scene's ambient
// and directional lights and fogged. Point (column c, row r) lies at
// x = c * cellWidth - sizeX / 2, z = sizeZ / 2 - r * cellDepth; quad (c, r)
// is split along (c, r)-(c+1, r+1) when c + r is even, else along
// (c, r+1)-(c+1, r). The mesh is rebuilt only when the grid changes. The
// extensions on a terrain (decals, grass, shadow) build their meshes from its
// grid, its triangle writers and GetHeightAt.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/assets/EffectHandle.h"
#include "engine/assets/ModelHandle.h"
#include "engine/render/Color4.h"
#include "engine/render/MeshVertex.h"
#include "nodes/landscape/BrushCell.h"
#include "nodes/landscape/LandCell.h"
#include "nodes/landscape/TerraBrush.h"
#include "nodes/landscape/TerraChunk.h"
#include "nodes/landscape/TerraMaterial.h"
#include "scene/SceneNode.h"

class Terrain : public SceneNode {
 public:
  static constexpr int DepthLevel = -24;
  static constexpr int MaterialRecords = 50;
  // A chunk has a slot for each layer, so no more layers than slots.
  static constexpr int MaxLayers = TerraChunk::LayerSlots;
  // Grid point counts a file may ask for along each axis.
  static constexpr int MinPoints = 2;
  static constexpr int MaxPoints = 513;
  static constexpr float BrushRate = 1.25f;
  static constexpr const char* TextureFolder = "Data/Textures/Terra/";

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  // Position, rotation and the uniform scale from the gizmo's x scale.
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // The panel "IDD_Terra": layers, brush and tool, grid rebuild and fog.
  void OnPanelEvent() override;
  void OpenPanel(int show) override;
  // The tool boxes, the fog sliders, swatch and box from the values.
  void ReadPanel() override;
  // The brush stroke: started by a press over the terrain (not over the
  // GUI), ended by the release of the left button.
  void OnEditorMouse(const MouseStep& step) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  void RenderDepth();

  // Rebuilds the grid, keeping the layer and height of every point (c, r)
  // the old grid had; new points get layer 1 and height 0. False (logged,
  // the grid kept) for counts outside MinPoints..MaxPoints or sizes not
  // finite and above 0, and for a grid past the scene's bound on terrain
  // points (logged once by the bound).
  bool Resize(float newSizeX, float newSizeZ, int newNumX, int newNumZ);
  // After a copy assignment: the copied grid's points taken from the scene's
  // bound in place of the `ownPoints` this terrain held; a grid past the
  // bound is dropped with the buffers (no grid, nothing drawn). False then.
  bool TakeCopiedGrid(size_t ownPoints);
  // The height of the drawn surface at local x/z; beyond the rectangle the
  // plane of the nearest border triangle continues.
  float GetHeightAt(float px, float pz) const;
  // Refills every chunk's buffers from the grid.
  void RebuildChunks();
  // The normal of point (c, r) from the cross products of its neighbours.
  D3DXVECTOR3 ComputeVertexNormal(int c, int r) const;

  // One triangle of quad (c, r) into three vertices, with the alpha byte of
  // each corner in vertex order. A: the quad split along (c, r)-(c+1, r+1);
  // B: along (c, r+1)-(c+1, r).
  void WriteLayerTriangleA1(MeshVertex* out, int c, int r, BYTE a0, BYTE a1, BYTE a2) const;
  void WriteLayerTriangleA2(MeshVertex* out, int c, int r, BYTE a0, BYTE a1, BYTE a2) const;
  void WriteLayerTriangleB1(MeshVertex* out, int c, int r, BYTE a0, BYTE a1, BYTE a2) const;
  void WriteLayerTriangleB2(MeshVertex* out, int c, int r, BYTE a0, BYTE a1, BYTE a2) const;
  // The same triangles, opaque, with texture coordinates spread over the
  // quad: (uLeft, vTop) at (c, r) to (uRight, vBottom) at (c+1, r+1).
  void WriteTriangleSplitA1(MeshVertex* out, int c, int r, float uLeft, float vTop, float uRight,
                            float vBottom) const;
  void WriteTriangleSplitA2(MeshVertex* out, int c, int r, float uLeft, float vTop, float uRight,
                            float vBottom) const;
  void WriteTriangleSplitB1(MeshVertex* out, int c, int r, float uLeft, float vTop, float uRight,
                            float vBottom) const;
  void WriteTriangleSplitB2(MeshVertex* out, int c, int r, float uLeft, float vTop, float uRight,
                            float vBottom) const;
  // Both triangles of quad (c, r) by the diagonal rule, as the Split writers
  // give them; six vertices.
  void WriteQuadSplit(MeshVertex* out, int c, int r, float uLeft, float vTop, float uRight,
                      float vBottom) const;

  // ---- Editing tools ------------------------------------------------------
  // Brush index 0 and the brushes of the file; none when it cannot be opened.
  void ReadBrushes(const char* path);
  // -1 no tool, 0 raise, 1 lower, 2 paint; a tool keeps the editor's own
  // clicks away (the editor-busy flag).
  void ChooseTool(int tool);
  // The brush centred on the cell under the cursor (viewport fractions);
  // off the grid, a point of the last column or row within 4 clip units.
  void PickBrushCells(float cursorX, float cursorY);
  // The brush around the first selected cell; a brush index the file lacks
  // keeps just that cell.
  void ExpandBrush();
  void ApplyBrushHeight(float amount);
  // The quad (c, r) of the ray's nearest hit in front of its origin, both
  // triangles of every quad taken through the world matrix, and the hit's
  // distance; false for none.
  bool PickCellByRay(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, int& column, int& row,
                     float& distance) const;
  // The current layer onto the brush cells that paint; nothing without one.
  void PaintBrush();
  // A new layer (at most MaxLayers), or the current layer's picture
  // replaced, from the picture the user chooses; false when cancelled or
  // refused.
  bool AddLayer();
  bool ReloadLayer();
  // The current layer removed: later layers and their slots move down, the
  // points follow, and the removed layer's buffers wait in the vacated slot.
  void DeleteLayer();
  void SelectPreviousLayer();
  void SelectNextLayer();
  // The panel's rebuild: counts 2..513 and finite sizes above 0 only.
  bool RebuildGrid(int newNumX, int newNumZ, float newSizeX, float newSizeZ);
  // The fog's red, green or blue (0..2) from a 0..100 slider.
  void SetFogChannel(int channel, int sliderValue);
  void ToggleFog();
  // "%f" of the text; 0 when it does not read as a finite number.
  void SetFogDistance(const char* text);
  // The layer list and the brush sizes with their selections, the current
  // layer's picture and name.
  void FillPanelLists();

  const LandCell& Cell(int c, int r) const { return cells[c + r * NumX]; }
  LandCell& Cell(int c, int r) { return cells[c + r * NumX]; }

  int toolMode = -1;
  int currentLayer = -1;
  float textureRepeat = 0.5f;
  int layerCount = 1;
  TerraMaterial layers[MaterialRecords];
  int NumX = 0, NumZ = 0;
  std::vector<TerraChunk> chunks;
  std::vector<LandCell> cells;
  float sizeX = 0, cellWidth = 0, sizeZ = 0, cellDepth = 0;
  bool isFogged = true;
  Color4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fgDistance = 300.0f;
  ModelHandle marker;
  std::vector<BrushCell> brushSelection;
  std::vector<TerraBrush> brushes;
  int brushIndex = 0;
  bool strokeActive = false;

 private:
  static void DepthEntry(SceneNode* node, float dt, int order);
  // Corners as (column, row) offsets from the quad, in vertex order.
  void WriteTriangle(MeshVertex* out, int c, int r, const int (*corners)[2], const BYTE* alphas) const;
  void WriteSplitTriangle(MeshVertex* out, int c, int r, const int (*corners)[2], const float* rect) const;
  int ReadLayers(const TiXmlElement* properties);
  bool ReadGridSize(const TiXmlElement* properties);
  void ReadCells(const TiXmlElement* properties);
  void ClampLayerIndices();
  void DrawChunk(const EffectHandle& effect, const TerraChunk& chunk) const;
  // The layers' opaque or blended triangles, each layer with its texture.
  void DrawLayers(const TerraChunk& chunk, bool blended) const;
  void ReleaseBuffers();
  // The world matrix and box from the transform.
  void PlaceInWorld();
  void StepStroke(float dt);
  // The markers on the brush cells, added over the scene.
  void DrawBrushOverlay();
  void PickEdgePoints(float cursorX, float cursorY);
  bool ChoosePicture(char* name);
  // A click on a tool's box chooses the tool, or no tool when it is the
  // current one.
  void OnToolBox(const char* boxId, int tool);
  void OnRebuildPressed();
  void ShowTools();
  void ShowGridBoxes();
};
