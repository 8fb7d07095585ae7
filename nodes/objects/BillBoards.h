// A set of camera-facing textured squares placed in the node's frame
// (glows, lamps, distant lights), drawn with one texture and one effect pass
// at level 11. Each square has its own place, size and power and may
// flicker between two levels with pauses in between; the whole set has an
// overall power that the ramp commands fade.
#pragma once

#include <vector>

#include "engine/render/MeshVertex.h"
#include "engine/render/TextureHandle.h"
#include "nodes/objects/BillBoard.h"
#include "scene/NodeRamps.h"
#include "scene/SceneNode.h"

class BillBoards : public SceneNode {
 public:
  static const int RenderLevel = 11;
  static constexpr int NameSize = 128;
  static const int VerticesPerEntry = 6;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void ApplyProperties() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  // The selected entry moves with the gizmo; without one the node does,
  // unless an Attach drives it.
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // The panel's buttons: texture, add, delete, previous and next, size and
  // power to every entry, and the two flags; its slider sets the power at
  // play start.
  void OnPanelEvent() override;
  void OpenPanel(int show) override;
  // The selected entry takes the size and power typed into the panel; the
  // overall power and its slider show the power at play start.
  void ReadPanel() override;
  // A click on the scene picks an entry of the selected node; a Shift-drag
  // of the gizmo copies the selected entry once per drag.
  void OnEditorMouse(const MouseStep& step) override;
  void BeginPlay() override;
  void EndPlay() override;
  bool CanDragCopy() override;
  void HandleCommand(const char* command, int argCount, const CommandArg* args) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;

  // Draws each entry's level and phase afresh (with "Async"), or starts the
  // first entry at "Start_pow"; nothing with flicker off or no entries.
  void ResetFlicker();
  // One flicker step of every entry (with "Async"), or of the first, whose
  // state every other entry then takes.
  void AdvanceFlicker(float dt);
  // A new entry of size 1 and power 1 seven units ahead of the camera, selected.
  void AddEntry();
  // A copy of the selected entry, selected; nothing without a selection.
  void DuplicateEntry();
  // Removes the selected entry; nothing without a selection.
  void DeleteEntry();
  // Selects the nearest entry whose screen square holds the cursor (fractions
  // of the viewport), or none.
  void PickEntry(float cursorX, float cursorY);
  // The selected entry's size and power in the panel ("%4.3f").
  void ShowEntry();
  // Writes six vertices for every entry not at view depth exactly 0, in list
  // order, facing the view; returns the number of entries written.
  int FillVertices(MeshVertex* out, const D3DXMATRIX& view) const;
  // The level truncate(power x overall power x 255), kept to 0..255, in every
  // byte; with flicker on the alpha is the level times the flicker value.
  D3DCOLOR EntryColour(const BillBoard& entry) const;
  // Recomputes the flicker speed and direction from the parameters.
  void DeriveFlicker();
  // A vertex buffer of the entry count's vertices, in this node's own slot.
  void CreateVertexBuffer();
  // The first `written` entries' squares of the buffer through the effect
  // "BillBoards", in the technique the fog and alpha flags choose.
  void Draw(int written);

  bool UseFog = false;
  float fog_distance = 50.0f;
  float fog_begin = 25.0f;
  bool Enable = false;
  bool Async = true;
  float Start_pow = 0.0f;
  float Flick_time = 1.0f;
  float Flick_from = 0.0f;
  float Delay_in_from = 0.25f;
  float Flick_to = 1.0f;
  float Delay_in_to = 0.25f;
  float flickerSpeed = 1.0f;
  float flickerDirection = 1.0f;
  std::vector<BillBoard> entries;
  bool copyDragging = false;
  int vertexBuffer = -1;
  TextureHandle texture;
  MeshVertex quad[VerticesPerEntry] = {};
  float overallPower = 1.0f;
  NodeRamps ramps{NodeRamps::RateInverseTime, false};
  float init_overall_power = 1.0f;
  int selectedEntry = -1;
  bool bLockYAxis = false;
  bool bUseAlpha = false;
  char TexName[NameSize] = "particle.jpg";

 private:
  bool HasSelection() const;
  // The next entry (step 1) or the previous one (step -1), wrapping round.
  void SelectBeside(int step);
  void ApplyEntryToAll();
  void StepFlicker(BillBoard& entry, float dt) const;
  void LoadTexture();
  void SelectNew();
  D3DXVECTOR3 WorldPosition(const BillBoard& entry) const;
};
