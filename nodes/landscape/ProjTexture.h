// A picture, or a picture over a second tiled layer, projected from above
// onto its Ocean's waves: the ocean's mesh drawn again as the nine patches
// around the world origin with the effect "Ocean" (techniques "OceanProj"
// and "OceanProj2Layer"), the picture centred at (x, z), size units wide and
// turned by angle. Drawn after the ocean, only with vertex shader 2.0.
#pragma once

#include "engine/render/TextureHandle.h"
#include "scene/NodeGfx.h"

class Ocean;

class ProjTexture : public NodeGfx {
 public:
  static const int RenderLevel = 11;

  // The type's descriptor, for the registration list.
  static GfxTypeDesc* Descriptor();

  void Save(TextFileWriter& writer) override;
  void Load(const TiXmlElement* properties) override;
  void AttachTo(SceneNode* node) override;
  void Render(float dt, int level) override;
  // The gizmo places the picture: centre, size and angle.
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // The panel "IDD_OceanProj": both layers' pictures, the second layer's
  // flag and its tile.
  void OnPanelEvent() override;
  void OpenPanel(int show) override;
  void Release() override;
  GfxTypeDesc* GetDescriptor() override;

  // The angle of the gizmo's turned x axis (vx, vz) in the ground plane,
  // within 0 .. 2 pi: pi / 2 or 3 pi / 2 along the z axis.
  static float AxisAngle(float vx, float vz);
  // Both layers' textures from their names and folders.
  void LoadLayers();
  void FillPanel();

  char first_layer_name[256] = "";
  char first_layer_path[256] = "";
  char first_layer_filter[16] = "*.*";
  TextureHandle firstLayer;
  char second_layer_name[256] = "";
  char second_layer_path[256] = "";
  char second_layer_filter[16] = "*.*";
  TextureHandle secondLayer;
  bool use_secondLayer = false;
  float size = 5.0f;
  float x = 0.0f;
  float z = 0.0f;
  float angle = 0.0f;
  float sec_layer_tile = 1.0f;
  Ocean* ocean = nullptr;

 private:
  // A file of the layer's filter under "Data"; false when cancelled.
  bool ChooseLayer(char (&name)[256], char (&path)[256], const char* filter);
};
