// Builds the vertices of the editing helpers' shapes: a shaded sphere made of
// 9 rings of 10 cells, its latitude-clamped band, a capsule and a unit box,
// each cell as two triangles.
#pragma once

#include "engine/render/HelperVertex.h"
#include "platform/d3dx9/D3DX9Math.h"

class HelperGeometry {
 public:
  static constexpr int SphereVertexCount = 540;
  static constexpr int SphereTriangleCount = 180;
  static constexpr int BoxVertexCount = 72;
  static constexpr int BoxTriangleCount = 24;

  // Opaque grey from s = x + y + z of a unit direction: brightest facing
  // (1, 1, 1), 125 facing away.
  static D3DCOLOR Shade(float s);
  // The unit sphere with every ring's latitude clamped to [lower, upper]
  // degrees from the bottom pole; 0 and 180 give the whole sphere.
  static void BuildSphere(HelperVertex* out, float lowerAngle, float upperAngle);
  // The sphere stretched into a capsule: the halves move apart by the half
  // length each (a negative half length counts as 0).
  static void BuildCapsule(HelperVertex* out, float radius, float halfLength);
  // A unit cube centred on the origin, flat-shaded per triangle.
  static void BuildBox(HelperVertex* out);
  // The 37 points (every 10 degrees, the first repeated last) of the circle
  // around axis 0 (X), 1 (Y) or 2 (Z); its radius is 0.7 x sqrt(2) of the given one.
  static void AxisCirclePoints(D3DXVECTOR3* out, float cx, float cy, float cz, float radius, int axis);
};
