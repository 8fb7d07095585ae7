// Closed primitives added to a part builder, each built about the local +Y
// axis and placed by a matrix: boxes, cylinders, cones and spheres with flat
// or smooth normals and cylindrical UVs.
#pragma once

#include "tools/emdconv/EmdPartBuilder.h"

class ShapePrimitives {
 public:
  explicit ShapePrimitives(EmdPartBuilder* builder) : builder_(builder) { D3DXMatrixIdentity(&place_); }

  // Where the next primitives go.
  void Place(const D3DXMATRIX& place) { place_ = place; }
  // An axis-aligned box; with `rings` above 1 its sides are cut into that
  // many bands along Y, so skinned bends have points to move.
  void Box(const D3DXVECTOR3& low, const D3DXVECTOR3& high, int rings = 1);
  void Cylinder(float radius, float bottom, float top, int segments);
  void Cone(float radius, float bottom, float top, int segments);
  void Sphere(float radius, int slices, int stacks);

 private:
  EmdCornerInput Corner(const D3DXVECTOR3& position, const D3DXVECTOR3& normal, float u, float v) const;
  void Quad(const EmdCornerInput (&c)[4], const D3DXVECTOR3& outward);
  void Disc(float radius, float y, bool up, int segments);
  void BoxSide(const D3DXVECTOR3& low, const D3DXVECTOR3& high, int axis, bool positive, int rings);

  EmdPartBuilder* builder_;
  D3DXMATRIX place_;
};
