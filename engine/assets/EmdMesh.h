// One loaded EMD file as vertex and index buffers: a transform shared by
// every node that draws it (position, rotation, scale about the bounding-box
// centre), skinning through an attached animation controller, locator
// matrices for attached nodes, bounds and the fixed-function draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/assets/AnimControllerBase.h"
#include "engine/assets/EffectHandle.h"
#include "engine/assets/EmdContents.h"
#include "platform/d3dx9/D3DX9Math.h"

class EmdMesh {
 public:
  // Vertices a part may have and still be drawn with 16-bit indices.
  static const int kMaxPartVertices = 65536;
  static const int kBoxFloats = 24;

  EmdMesh();
  // The buffers stay with the buffer manager until the process ends.
  EmdMesh(const EmdMesh&) = delete;
  EmdMesh& operator=(const EmdMesh&) = delete;

  // ---- Loading and resources -------------------------------------------
  // Parses the image (the file at `path` when `bytes` is null) and builds the
  // buffers and bounds. Takes the malloc'ed bytes and frees them. False, with
  // the mesh left empty, for a file that is missing or not a readable EMD.
  bool Load(const char* path, unsigned char* bytes = nullptr, size_t size = 0);
  // Every texture of every material from the mesh's folder, else from
  // "Data\Textures\"; one that loads from neither keeps index -1.
  void LoadTextures();
  void ReleaseTextures();
  void ClearMaterials();
  void Reset();
  void ComputeBounds();

  // ---- Transform: every setter rebuilds the world matrix ----------------
  void SetPosition(float x, float y, float z);
  void Move(float dx, float dy, float dz);
  void SetRotation(const D3DXMATRIX& matrix);
  void SetEulerRotation(float x, float y, float z);
  void RotateX(float degrees);
  void RotateY(float degrees);
  void RotateZ(float degrees);
  void SetScale(float x, float y, float z);
  float ScaleToHeight(float height);
  float ScaleForWidth(float width) const;
  float ScaleForDepth(float depth) const;
  void UpdateWorld();
  void SetupScaleMatrix();

  // ---- Animation and attachment ----------------------------------------
  void SetAnimController(AnimControllerBase* controller);
  void UpdateAnimation(float dt);
  // Appends the controller's suffix to `technique`, fills the palette (set
  // as the effect's "Bones" when the handle names an effect) and rewrites
  // vertex-animated parts. Nothing happens without a controller.
  void UpdateSkin(const EffectHandle& effect, char* technique, size_t capacity);
  int FindLocator(const char* name) const;
  void GetLocatorMatrix(int index, D3DXMATRIX* out);
  void GetLocatorMatrixByName(const char* name, D3DXMATRIX* out);
  // kBoxFloats floats per part: the corners of each part's world box.
  void GetPartWorldBoxes(float* out) const;

  // ---- Drawing -----------------------------------------------------------
  void Render();
  // Skins, culls by the animated bones and draws every pass of the
  // technique; with `oneMaterial` only the groups of `material`.
  void RenderWithEffect(const EffectHandle& effect, const char* technique, bool oneMaterial, int material);

  // ---- State (nodes set the transform and switches before drawing) ------
  int partCount;
  std::vector<EmdPart> parts;
  uint16_t materialCount;
  std::vector<EmdMaterial> materials;
  int boneCount;
  std::vector<EmdBone> bones;
  int locatorCount;
  std::vector<EmdBone> locators;
  AnimControllerBase* controller;
  std::vector<D3DXMATRIX> palette;
  D3DXVECTOR3 position;
  D3DXVECTOR3 eulerAngles;
  D3DXMATRIX rotation;
  D3DXMATRIX scaleMatrix;
  D3DXMATRIX world;
  bool texturesOn;
  bool blendAll;
  bool alphaBlending;
  int alphaReference;
  int eulerOrder;
  D3DXVECTOR3 boxMax;
  D3DXVECTOR3 boxMin;
  D3DXVECTOR3 scale;
  float diagonalScale;
  // The box of the scaled mesh about its centre: +-half the scaled extents.
  D3DXVECTOR3 scaledBoxMax;
  D3DXVECTOR3 scaledBoxMin;

 private:
  void ReleaseParts();
  void TakeContents(EmdContents* contents, const char* path);
  void BuildBuffers(EmdPart* part);
  void BuildIndexBuffer(const EmdPart& part, EmdFaceGroup* group);
  void WriteVertices(const EmdPart& part, int partIndex, bool animated);
  void FillPalette(char* technique, size_t capacity);
  float ScaleForExtent(float target, float extent) const;
  void RenderPass(bool blended);
  void DrawGroups(const std::function<bool(const EmdFaceGroup&)>& drawn);
  bool IsSkinnedBoxVisible() const;
  // A point of the mesh placed as locators are: scaled, moved by the pivot,
  // turned and moved to the position.
  D3DXVECTOR3 PlaceLikeLocator(const D3DXVECTOR3& point) const;
  void BindMaterial(int material);
  void BeginPass(bool blended);
  void EndPass(bool blended);
};
