// A small side-scrolling game: while the scene plays it takes the camera,
// draws a ground strip and two background strips as columns of tiles from
// three GN_Tiled_Line nodes that scroll with parallax, and walks a player
// Model left, right and in depth with the keys, playing its animations by
// name.
#pragma once

#include "scene/SceneNode.h"

class GN_Tiled_Line;
class Model;

class GN_GameCore : public SceneNode {
 public:
  static constexpr int RenderLevel = -12;
  static constexpr int NameSize = 256;

  // The strips' measures at distance 5 of a 60-degree view.
  struct Geometry {
    // Half the view's height, the lower edge of the background, a tile
    // column's width, the tangent of 60 degrees, the ground's rise toward
    // the camera and the place of its near edge.
    float b, u, W, L, o, y0, z0;
  };

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void ApplyProperties() override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  // The game keeps its own places: the gizmo is neither filled nor read.
  void ApplyGizmo() override {}
  void SyncGizmo() override {}
  void OpenPanel(int show) override;
  void BeginPlay() override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // The strips' measures from ScreenHeight and Perspective.
  virtual void ComputeGeometry();

  char GroundLine[NameSize] = {};
  float ScreenHeight = 33.0f;
  float Perspective = 0.5f;
  char BackLine1[NameSize] = {};
  char BackLine2[NameSize] = {};
  // The player model's Name (the parameter "Model").
  char PlayerModel[NameSize] = {};
  float Player_Speed = 1.2f;
  int groundQuad = -1;
  int backgroundQuad = -1;
  Model* player = nullptr;
  GN_Tiled_Line* nearLine = nullptr;
  GN_Tiled_Line* farLine = nullptr;
  GN_Tiled_Line* groundLine = nullptr;
  Geometry geometry = {};
  float playerX = 0.0f;
  float depth = 0.01f;
  bool facingLeft = false;

 private:
  void FindNodes();
  void WriteQuads();
  void PlacePlayer();
  // True when one of the four walking keys is held.
  bool Walk(float dt);
  void ChooseAnimation(bool moving);
  // The columns first - 2 .. first + 1 of a strip at x = i W + shift.
  void DrawColumns(const GN_Tiled_Line* line, float scrolled, float shift, bool skipNegative) const;
};
