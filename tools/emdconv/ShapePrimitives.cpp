/*
 * Turns each shape into triangles in local space and hands them to builder_ through AddFacing.
 * Corner moves every vertex by place_, and each triangle comes with an outward vector moved the
 * same way, which tells its front from its back. Box is made of flat quads from BoxSide, Cylinder
 * and Cone wrap a side around the axis and close it with Disc, and Sphere closes itself at its
 * poles. The matrix is applied while a shape is added, so Place has to come before the shapes it
 * is meant for.
 */
#include "tools/emdconv/ShapePrimitives.h"

#include <cmath>

namespace {

// Angle 0 lies on +X and a quarter turn on +Z. Also used for normals, where `radius` and `y` are
// the outward and upward parts.
D3DXVECTOR3 Around(float angle, float radius, float y) {
  return D3DXVECTOR3(std::cos(angle) * radius, y, std::sin(angle) * radius);
}

// The last segment ends at a full turn, not at 0: with 8 segments it runs from 1.75 pi to 2 pi, so
// its middle angle stays inside it.
float Step(int segment, int segments) { return 2.0f * D3DX_PI * segment / segments; }

}  // namespace

EmdCornerInput ShapePrimitives::Corner(const D3DXVECTOR3& position, const D3DXVECTOR3& normal, float u,
                                       float v) const {
  EmdCornerInput corner;
  D3DXVec3TransformCoord(&corner.position, &position, &place_);
  D3DXVec3TransformNormal(&corner.normal, &normal, &place_);
  // A scale in place_ changes the normal's length, so it is brought back to 1.
  D3DXVec3Normalize(&corner.normal, &corner.normal);
  corner.uv = D3DXVECTOR2(u, v);
  return corner;
}

// Two triangles over corners in ring order.
void ShapePrimitives::Quad(const EmdCornerInput (&c)[4], const D3DXVECTOR3& outward) {
  builder_->AddFacing(c[0], c[1], c[2], outward);
  builder_->AddFacing(c[0], c[2], c[3], outward);
}

void ShapePrimitives::BoxSide(const D3DXVECTOR3& low, const D3DXVECTOR3& high, int axis, bool positive,
                              int rings) {
  // The side's plane is fixed on `axis`; it spans the other two, Y cut in bands.
  D3DXVECTOR3 normal(0, 0, 0);
  (&normal.x)[axis] = positive ? 1.0f : -1.0f;
  D3DXVECTOR3 outward;
  D3DXVec3TransformNormal(&outward, &normal, &place_);
  // X sides span Z and Y, Z sides span X and Y; the top and bottom span X and Z in a single band.
  int across = axis == 0 ? 2 : 0;
  int along = axis == 1 ? 2 : 1;
  int bands = axis == 1 ? 1 : rings;
  for (int band = 0; band < bands; ++band) {
    // With Y from 0 to 6 and 3 rings, band 1 covers Y 2 to 4 and V 2/3 to 1/3. A band's `to` is
    // the same division as the next band's `from`, so their edges meet exactly.
    float from = band / float(bands), to = (band + 1) / float(bands);
    D3DXVECTOR3 p[4];
    const float spans[4][2] = {{0, from}, {1, from}, {1, to}, {0, to}};
    for (int i = 0; i < 4; ++i) {
      (&p[i].x)[axis] = positive ? (&high.x)[axis] : (&low.x)[axis];
      (&p[i].x)[across] = spans[i][0] ? (&high.x)[across] : (&low.x)[across];
      float l = (&low.x)[along], h = (&high.x)[along];
      (&p[i].x)[along] = l + (h - l) * spans[i][1];
    }
    const EmdCornerInput c[4] = {Corner(p[0], normal, 0, 1 - from), Corner(p[1], normal, 1, 1 - from),
                                 Corner(p[2], normal, 1, 1 - to), Corner(p[3], normal, 0, 1 - to)};
    // The ring runs the same way on the low and the high side, so `outward` is what distinguishes
    // them.
    Quad(c, outward);
  }
}

// `low` must lie below `high` on each axis, or the outward vectors point into the box.
void ShapePrimitives::Box(const D3DXVECTOR3& low, const D3DXVECTOR3& high, int rings) {
  for (int axis = 0; axis < 3; ++axis) {
    BoxSide(low, high, axis, false, rings);
    BoxSide(low, high, axis, true, rings);
  }
}

void ShapePrimitives::Disc(float radius, float y, bool up, int segments) {
  D3DXVECTOR3 normal(0, up ? 1.0f : -1.0f, 0), outward;
  D3DXVec3TransformNormal(&outward, &normal, &place_);
  // The UVs trace a circle of radius 0.5 about the texture's middle: angle 0 gives (1, 0.5).
  EmdCornerInput centre = Corner(D3DXVECTOR3(0, y, 0), normal, 0.5f, 0.5f);
  for (int s = 0; s < segments; ++s) {
    float a = Step(s, segments), b = Step(s + 1, segments);
    builder_->AddFacing(
        centre, Corner(Around(a, radius, y), normal, 0.5f + std::cos(a) / 2, 0.5f + std::sin(a) / 2),
        Corner(Around(b, radius, y), normal, 0.5f + std::cos(b) / 2, 0.5f + std::sin(b) / 2), outward);
  }
}

void ShapePrimitives::Cylinder(float radius, float bottom, float top, int segments) {
  for (int s = 0; s < segments; ++s) {
    float a = Step(s, segments), b = Step(s + 1, segments);
    float ua = s / float(segments), ub = (s + 1) / float(segments);
    // Neighbouring segments use equal normals at their shared edge, so the wall shades smoothly;
    // `outward` is taken halfway between, where the flat quad faces.
    D3DXVECTOR3 na = Around(a, 1, 0), nb = Around(b, 1, 0), outward = Around((a + b) / 2, 1, 0);
    D3DXVec3TransformNormal(&outward, &outward, &place_);
    const EmdCornerInput c[4] = {
        Corner(Around(a, radius, bottom), na, ua, 1), Corner(Around(b, radius, bottom), nb, ub, 1),
        Corner(Around(b, radius, top), nb, ub, 0), Corner(Around(a, radius, top), na, ua, 0)};
    Quad(c, outward);
  }
  // The caps have corners of their own with normals along the axis, which keeps the rim sharp.
  Disc(radius, bottom, false, segments);
  Disc(radius, top, true, segments);
}

void ShapePrimitives::Cone(float radius, float bottom, float top, int segments) {
  // The side goes in by `radius` while rising by `height`, so a normal of `height` out and
  // `radius` up is square to it: radius 3 and height 4 give 0.8 out and 0.6 up. `top` must be
  // above `bottom`, or the normals turn inward.
  float height = top - bottom;
  for (int s = 0; s < segments; ++s) {
    float a = Step(s, segments), b = Step(s + 1, segments), middle = (a + b) / 2;
    // The side's normal leans up by the slope.
    D3DXVECTOR3 na = Around(a, height, radius), nb = Around(b, height, radius);
    D3DXVECTOR3 nm = Around(middle, height, radius), outward;
    D3DXVec3Normalize(&na, &na);
    D3DXVec3Normalize(&nb, &nb);
    D3DXVec3Normalize(&nm, &nm);
    D3DXVec3TransformNormal(&outward, &nm, &place_);
    // The tip has no single normal, so each segment adds its own tip corner with the normal and U
    // of its middle.
    builder_->AddFacing(Corner(Around(a, radius, bottom), na, s / float(segments), 1),
                        Corner(Around(b, radius, bottom), nb, (s + 1) / float(segments), 1),
                        Corner(D3DXVECTOR3(0, top, 0), nm, (s + 0.5f) / segments, 0), outward);
  }
  Disc(radius, bottom, false, segments);
}

// Stacks run from the bottom pole to the top one. At least 2 are needed: with 1, both edges of the
// stack are poles and its triangles have no area.
void ShapePrimitives::Sphere(float radius, int slices, int stacks) {
  for (int stack = 0; stack < stacks; ++stack) {
    float from = D3DX_PI * stack / stacks - D3DX_PI / 2, to = D3DX_PI * (stack + 1) / stacks - D3DX_PI / 2;
    for (int s = 0; s < slices; ++s) {
      float a = Step(s, slices), b = Step(s + 1, slices);
      // Unit directions from the centre, used as normals and, times the radius, as positions.
      D3DXVECTOR3 n[4] = {Around(a, std::cos(from), std::sin(from)),
                          Around(b, std::cos(from), std::sin(from)), Around(b, std::cos(to), std::sin(to)),
                          Around(a, std::cos(to), std::sin(to))};
      float u[4] = {s / float(slices), (s + 1) / float(slices), (s + 1) / float(slices), s / float(slices)};
      float v[4] = {1 - stack / float(stacks), 1 - stack / float(stacks), 1 - (stack + 1) / float(stacks),
                    1 - (stack + 1) / float(stacks)};
      EmdCornerInput c[4];
      for (int i = 0; i < 4; ++i) c[i] = Corner(n[i] * radius, n[i], u[i], v[i]);
      D3DXVECTOR3 outward = (n[0] + n[1] + n[2] + n[3]) / 4.0f;
      D3DXVec3TransformNormal(&outward, &outward, &place_);
      // The poles' quads collapse to one triangle.
      if (stack == 0) {
        // c[0] and c[1] both sit on the bottom pole, so the triangle between them is left out.
        builder_->AddFacing(c[0], c[2], c[3], outward);
      } else if (stack == stacks - 1) {
        // Here c[2] and c[3] share the top pole.
        builder_->AddFacing(c[0], c[1], c[2], outward);
      } else {
        Quad(c, outward);
      }
    }
  }
}
