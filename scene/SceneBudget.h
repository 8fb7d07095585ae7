// An account of something that node types build from scene values and hold
// while the scene lives (terrain points, the vertices of grass and decals,
// the decals drawn, the sprite particles' vertices), bounded by what a scene
// can show on the software renderer: however large a file's numbers, the
// scene takes no more memory and no more time a frame than the bounds allow. Owners take
// before they build and give back what they held when they rebuild or go
// away; what lies past the bound is not built. The first refusal is logged
// once, until everything has been given back (a new scene).
#pragma once

#include <cstddef>

class SceneBudget {
 public:
  // `what` names the units in the log line ("grass and decal vertices").
  constexpr SceneBudget(const char* what, size_t limit) : what_(what), limit_(limit) {}
  SceneBudget(const SceneBudget&) = delete;
  SceneBudget& operator=(const SceneBudget&) = delete;

  // As many of `wanted` as the bound leaves; the count taken.
  size_t Take(size_t wanted);
  // All of `wanted`, or nothing when it does not fit.
  bool TakeAll(size_t wanted);
  void Give(size_t count);
  size_t InUse() const { return inUse_; }
  size_t Available() const { return limit_ - inUse_; }
  size_t Limit() const { return limit_; }

  // The points of every terrain's grid (each about 1.2 KB of meshes).
  static SceneBudget& TerrainPoints();
  // The vertices of the meshes that grass and decals cut from their terrains.
  static SceneBudget& GroundVertices();
  // The decals drawn, each one draw a frame.
  static SceneBudget& Decals();
  // The vertices of the sprite emitters' buffers.
  static SceneBudget& SpriteVertices();

 private:
  void Refused(size_t wanted);

  const char* what_;
  size_t limit_;
  size_t inUse_ = 0;
  bool logged_ = false;
};
