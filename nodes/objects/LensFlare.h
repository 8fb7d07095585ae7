// What Flare and Sun share: a corona over the screen at the projected light
// source and a chain of six lens-flare elements along the line through the
// screen centre, dimmed by how much of an occlusion mesh at the source the
// scene hides. The hidden share is counted by two occlusion queries a frame,
// alternating between two pairs, and read one frame late. Both draw at level
// 20, with the blend factors in force, and belong to the group "Sun".
#pragma once

#include <vector>

#include "engine/render/Color4.h"
#include "engine/render/TextureHandle.h"
#include "nodes/objects/FlareElement.h"
#include "nodes/objects/FlareQuad.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "scene/MarkerMesh.h"
#include "scene/NodeRamps.h"
#include "scene/SceneNode.h"

class LensFlare : public SceneNode {
 public:
  static constexpr int RenderLevel = 20;
  static constexpr int TextureSlotCount = 1040;
  static constexpr int ElementCount = 6;
  static constexpr int QuadCount = 1 + ElementCount;
  // Below this off-axis angle (degrees) the corona grows; above the largest
  // nothing is drawn.
  static constexpr float FullGrowthAngle = 22.0f;
  static constexpr float LargestAngle = 35.0f;

  // Where the source shows in this frame.
  struct SourceView {
    // Where the occlusion mesh is drawn.
    D3DXVECTOR3 meshPosition;
    // Off the view axis, in degrees.
    float angle;
    // On the screen, in fractions of the viewport.
    float screenX, screenY;
  };

  // The queries, quad buffer and texture slots that belong to one node; a
  // copy keeps its own, so two nodes never share a visibility test.
  struct Resources {
    int totalQueries[2] = {-1, -1};
    int visibleQueries[2] = {-1, -1};
    int half = 0;
    DWORD lastTotal = 0;
    DWORD lastVisible = 0;
    int quadBuffer = -1;
    std::vector<TextureHandle> textures;
  };

  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // Shows or hides the type's panel; its values sit in the parameter rollouts.
  void OpenPanel(int show) override;
  void BeginPlay() override;
  void EndPlay() override;
  void HandleCommand(const char* command, int argCount, const CommandArg* args) override;
  void Release() override;

  // The source in view and on the screen; false when it lies behind the eye
  // or at view depth 0, more than LargestAngle off the view axis, or where
  // no finite place follows.
  bool FindSource(SourceView& view) const;
  // The corona, then the six elements, as they are written to the screen.
  void LayOutQuads(const SourceView& view, float intensity, FlareQuad quads[QuadCount]) const;
  // Issues this frame's pair of queries around the occlusion mesh, switches
  // the half and reads the pair of the last frame: power times visible over
  // total, or the power when the total is 0.
  float MeasureIntensity(const D3DXVECTOR3& meshPosition);
  // Every value of the source but its resources.
  void CopySettings(const LensFlare& source);

  Color4 color;
  float power = 1.0f;
  float SizeMin = 0.35f;
  float SizeMax = 0.75f;
  // The chain's strength; only a Sun has a parameter for it.
  float lens_pow = 1.0f;
  float angle = 0.0f;
  Resources resources;
  FlareElement elements[ElementCount] = {};
  MarkerMesh marker;
  NodeRamps ramps{NodeRamps::RateDistanceOverTime, true};

 protected:
  // The shared set-up of both types: queries, render entry, mesh, quad
  // buffer, textures, defaults, elements and the group.
  void InitFlare(const char* meshName);
  // The source S in world space, the matrix taking it to view space and the
  // one taking it to clip space.
  virtual void GetSource(D3DXVECTOR3& source, D3DXMATRIX& toView, D3DXMATRIX& toClip) const = 0;
  // Where the occlusion mesh is drawn for the source S, and its height.
  virtual D3DXVECTOR3 OcclusionMeshPosition(const D3DXVECTOR3& source) const = 0;
  virtual float OcclusionMeshHeight() const = 0;
  // What the gizmo moves (GizmoPart flags).
  virtual int GizmoParts() const = 0;

 private:
  void CreateQuadBuffer();
  void LoadTextures();
  void DrawQuads(const SourceView& view, float intensity) const;
};
