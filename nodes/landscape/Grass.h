// Grass tufts over a terrain in layers: each layer a picture, size ranges
// and a tuft count per grid point. A tuft is two crossed quads at a random
// spot of its point's cell; its ground position travels in the vertices'
// normal field, so the effect "Grass" places the tuft and sways its top with
// the running time. Meshes are rebuilt only when a layer changes; drawn at
// level 11.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/assets/ModelHandle.h"
#include "nodes/landscape/GrassLayer.h"
#include "scene/NodeGfx.h"

class Terrain;

class Grass : public NodeGfx {
 public:
  static constexpr int RenderLevel = 11;
  // The most tufts one point holds: the panel's brush range.
  static constexpr int MaxDensity = 40;
  // The most vertices the layers hold together, 87,381 tufts (39 times the
  // demo's grass); tufts past it, in build order, are not built. The scene's
  // bound on grass and decal vertices holds too.
  static constexpr size_t MaxVertices = size_t(1) << 20;

  // The type's descriptor, for the registration list.
  static GfxTypeDesc* Descriptor();

  void Save(TextFileWriter& writer) override;
  void Load(const TiXmlElement* properties) override;
  void AttachTo(SceneNode* node) override;
  void Update(float dt, int code) override;
  void Render(float dt, int level) override;
  void SyncGizmo() override;
  // The panel "IDD_TerraGrass": add, reload and delete layers, the layer
  // list, the brush value and the selected layer's tuft sizes.
  void OnPanelEvent() override;
  void OpenPanel(int show) override;
  // The edit flag's box; the selected layer's sizes from their boxes.
  void ReadPanel() override;
  // While selected: the point under the cursor is picked, and a press over
  // the scene paints it with the brush value.
  void OnEditorMouse(const MouseStep& step) override;
  void Release() override;
  GfxTypeDesc* GetDescriptor() override;

  // Every layer's density array for the current grid, then its mesh.
  void RebuildAll();
  // The layer's tufts into its buffer, drawn in row, column, tuft order
  // with the 15-bit generator, as far as the bounds allow; the first cut is
  // logged once.
  void BuildLayerMesh(GrassLayer& layer);
  Terrain* GetTerrain() const;

  // The panel's and the editor's operations.
  void AddLayer(const char* picture);
  void SetSelectedPicture(const char* picture);
  void DeleteSelectedLayer();
  // The selected layer's count at point (c, r) := the brush value.
  void PaintPoint(int c, int r);
  // The terrain point of the quad under the cursor, nearer than 5000
  // units; none when nothing is hit.
  void Pick(float cursorX, float cursorY);
  // The layer list with its selection, and the selected layer's picture,
  // name and sizes (read-only and empty without one).
  void FillPanel();

  std::vector<GrassLayer> layers;
  int selectedLayer = -1;
  int brush = 5;
  int pickedColumn = -1, pickedRow = -1;
  float time = 0;
  ModelHandle marker;
  bool cutLogged = false;

 private:
  // Remaps the layer's counts by column and row to the terrain's grid (new
  // points 0) when the grid differs from the one they were made for.
  void FollowGrid(GrassLayer& layer) const;
  // The marker on the picked point.
  void DrawPickedPoint(const Terrain& terrain) const;
  bool HasSelection() const;
  void ReadSizes();
  // The tufts of `wanted` that the bounds leave to the layer, taken from the
  // scene's budget.
  size_t GrantTufts(const GrassLayer& layer, size_t wanted);
  // The layer's buffer freed and its vertices given back.
  static void FreeMesh(GrassLayer& layer);
};
