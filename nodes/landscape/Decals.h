// Pictures laid on a terrain: each decal's mesh is cut from the terrain's own
// quads under its turned rectangle, so it follows the ground, and its texture
// coordinates place the picture inside the rectangle; outside it the
// sampler's transparent border colour leaves the ground bare. Drawn with the
// terrain's effect at level 11, rebuilt while the terrain's transform
// changes and for two frames after an edit.
#pragma once

#include <cstddef>
#include <vector>

#include "nodes/landscape/Decal.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "scene/NodeGfx.h"

class Terrain;

class Decals : public NodeGfx {
 public:
  static constexpr int RenderLevel = 11;
  // The most terrain quads one decal covers, 32 x 32 (6,144 vertices, 221
  // KB); a larger decal is not drawn.
  static constexpr size_t MaxQuads = 1024;
  // The most vertices the decals of one terrain hold together. Decals past
  // it, or past the scene's bounds on decals and on grass and decal
  // vertices, are not drawn; the first is logged once.
  static constexpr size_t MaxVertices = size_t(1) << 20;

  // The type's descriptor, for the registration list.
  static GfxTypeDesc* Descriptor();

  void Save(TextFileWriter& writer) override;
  void Load(const TiXmlElement* properties) override;
  void AttachTo(SceneNode* node) override;
  void Update(float dt, int code) override;
  void Render(float dt, int level) override;
  // The selected decal takes the gizmo's place on the terrain, its turn
  // about the vertical and its size.
  void ApplyGizmo() override;
  // Enabled only with the extension and a decal selected.
  void SyncGizmo() override;
  // The panel "IDD_TerraDecals": add, copy, delete, the picture, the list
  // and the opacity of the selected decal.
  void OnPanelEvent() override;
  void OpenPanel(int show) override;
  void ReadPanel() override;
  // Picks a decal under a click over the scene.
  void OnEditorMouse(const MouseStep& step) override;
  void Release() override;
  GfxTypeDesc* GetDescriptor() override;

  // Cuts the decal's mesh from the terrain; a decal without a usable size,
  // with values that are no numbers or past the bounds gets none.
  void BuildDecal(Decal& decal);
  Terrain* GetTerrain() const;
  // The list of decal pictures with the selection, the selected decal's
  // picture and name.
  void FillPanelLists();

  // The panel's operations on the list and the selected decal.
  void AddDecal();
  void CopySelected();
  void DeleteSelected();
  void SetSelectedPicture(const char* name);
  void SetSelectedAlpha(float alpha);
  // The last decal whose centre, projected with the view and projection
  // given, lies within a quarter of its diagonal of the cursor (viewport
  // fractions); -1 for none. The selection follows a hit.
  int PickAt(float cursorX, float cursorY, const D3DXMATRIX& view, const D3DXMATRIX& projection);
  bool HasSelection() const;

  std::vector<Decal> decals;
  int rebuildCounter = 0;
  int selectedDecal = -1;
  // The vertices of every decal's mesh together.
  size_t builtVertices = 0;
  bool cutLogged = false;

 private:
  // Room for a mesh of that many vertices within the bounds, taken.
  bool Grant(size_t vertices);
  // The decal's vertices and draw given back; its buffer stays for a rebuild.
  void GiveBack(Decal& decal);
  void FreeMesh(Decal& decal);
  void LogCut(const Decal& decal, size_t quads);
};
