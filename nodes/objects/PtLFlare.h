// The glow around a point light's lamp (extension key "PtL Flare"): a
// camera-facing textured square at the light whose brightness follows how
// much of a small sphere at the light the scene hides, counted by two
// occlusion queries a frame that are read one frame late. Where the device
// makes no occlusion queries the square always shines at full brightness.
#pragma once

#include "engine/assets/ModelHandle.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/TextureHandle.h"
#include "platform/d3d9/D3D9.h"
#include "scene/NodeGfx.h"

class PtLFlare : public NodeGfx {
 public:
  static constexpr int RenderLevel = 12;
  static constexpr int NameSize = 128;
  // What one step of the panel's size slider is worth.
  static constexpr float SizeStep = 0.15f;

  // The type's descriptor, for the registration list.
  static GfxTypeDesc* Descriptor();

  void Save(TextFileWriter& writer) override;
  void Load(const TiXmlElement* properties) override;
  void AttachTo(SceneNode* node) override;
  void Render(float dt, int level) override;
  void SyncGizmo() override;
  // The texture button chooses the picture; the size slider sets Size in
  // steps of SizeStep.
  void OnPanelEvent() override;
  void OpenPanel(int show) override;
  // The size slider shows Size in steps of SizeStep.
  void ReadPanel() override;
  void Release() override;
  GfxTypeDesc* GetDescriptor() override;

  // Probes the device and makes the four queries; they count as supported
  // only when the probe and all four succeed (the probe is released, and
  // so are the four when one fails).
  void CreateQueries();
  // Issues this frame's pair around the sphere at the light, switches the
  // half and reads the last frame's pair: visible over total, or 1 when the
  // total is 0 or queries are not supported.
  float MeasureVisibility();
  // The square's six vertices at the light, facing the camera, grey and
  // transparent by the visibility; false (nothing written) when the light
  // lies at view depth exactly 0.
  bool WriteSquare(float visibility);

  int vertexBuffer = -1;
  MeshVertex quadTemplate[6] = {};
  ModelHandle sphere;
  char TexName[NameSize] = "particle.jpg";
  TextureHandle texture;
  // The full edge of the square in world units.
  float Size = 3.0f;
  bool queriesSupported = false;
  int half = 0;
  IDirect3DQuery9* totalQueries[2] = {};
  IDirect3DQuery9* visibleQueries[2] = {};
  DWORD lastTotal = 0;
  DWORD lastVisible = 0;

 private:
  void ReleaseQueries();
  void FillTemplate();
  void LoadTexture();
  // The picture and its name in the panel.
  void ShowTexture();
};
