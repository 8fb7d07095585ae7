/*
 * Builds the vertex lists of the helper shapes from latitude-longitude grids, with their grey
 * shading stored in the vertex colours. Sphere, capsule and box all go through BuildGrid, which
 * asks a point function for the corners of each cell and appends six vertices; they differ in that
 * function and in the latitudes passed. The box then has its colours overwritten per triangle.
 * Nothing here checks the size of the output: the caller's array must hold 540 vertices for a
 * sphere or capsule and 72 for a box.
 */
#include "engine/render/HelperGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderMath.h"

namespace {

struct Point {
  float x, y, z;
};

Point SpherePoint(float latitude, float longitude) {
  float phi = latitude * DegreesToRadiansFactor;
  float lambda = longitude * DegreesToRadiansFactor;
  return {std::cos(phi) * std::cos(lambda), std::sin(phi), std::cos(phi) * std::sin(lambda)};
}

HelperVertex Vertex(const Point& p, D3DCOLOR colour) { return {p.x, p.y, p.z, colour}; }

D3DCOLOR ShadeOfDirection(const Point& p) {
  float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  // A zero vector has no direction, as with the flattened triangles at the box's poles; it takes
  // the grey of s = 0, which is 125.
  if (length == 0) return HelperGeometry::Shade(0);
  return HelperGeometry::Shade((p.x + p.y + p.z) / length);
}

// Writes the cells of a latitude-longitude grid as two triangles each,
// clockwise seen from outside, and returns the vertex count written.
template <typename PointOf>
int BuildGrid(HelperVertex* out, const float* latitudes, int ringCount, float firstLongitude,
              float longitudeStep, int segmentCount, PointOf pointOf) {
  int n = 0;
  for (int r = 0; r < ringCount; ++r) {
    for (int s = 0; s < segmentCount; ++s) {
      float lambda0 = firstLongitude + s * longitudeStep;
      float lambda1 = lambda0 + longitudeStep;
      Point a = pointOf(latitudes[r], lambda0);
      Point b = pointOf(latitudes[r + 1], lambda0);
      Point c = pointOf(latitudes[r], lambda1);
      Point d = pointOf(latitudes[r + 1], lambda1);
      // At a pole two corners coincide, so one of the two triangles has no area. It is written all
      // the same, which keeps the count at rings x segments x 6.
      const Point triangles[6] = {a, b, d, a, d, c};
      for (const Point& p : triangles) out[n++] = Vertex(p, ShadeOfDirection(p));
    }
  }
  return n;
}

const int SphereRings = 9;
const int SphereSegments = 10;

// Limits of 50 and 90 give 50, 50, 50, 60, 80, 90, 90 and so on from the bottom. The repeated
// rings make cells without area, so a band still fills the sphere's full vertex count.
void SphereLatitudes(float* latitudes, float lowerAngle, float upperAngle) {
  for (int r = 0; r <= SphereRings; ++r) {
    // Limits given the wrong way round collapse the band onto the upper one.
    float fromBottom = std::min(std::max(r * 20.0f, lowerAngle), upperAngle);
    latitudes[r] = fromBottom - 90.0f;
  }
}

// Rounding leaves the poles a hair off zero; those stay 0.
float SnapHalf(float v) { return std::fabs(v) < 1e-4f ? 0.0f : Sign(v) * 0.5f; }

Point Cross(const Point& a, const Point& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Flat grey from each triangle's outward face normal.
void ShadeFlat(HelperVertex* vertices, int count) {
  for (int i = 0; i + 2 < count; i += 3) {
    const HelperVertex& v0 = vertices[i];
    const HelperVertex& v1 = vertices[i + 1];
    const HelperVertex& v2 = vertices[i + 2];
    Point normal = Cross({v1.x - v0.x, v1.y - v0.y, v1.z - v0.z}, {v2.x - v0.x, v2.y - v0.y, v2.z - v0.z});
    D3DCOLOR colour = ShadeOfDirection(normal);
    vertices[i].colour = vertices[i + 1].colour = vertices[i + 2].colour = colour;
  }
}

}  // namespace

D3DCOLOR HelperGeometry::Shade(float s) {
  // s = 1 gives (0.5 + 1) x 0.5 x 250 = 187. The largest s of a unit direction, about 1.73, gives
  // 233, so the mask cuts nothing off.
  auto grey = static_cast<unsigned>((std::max(0.0f, s * 0.5f) + 1.0f) * 0.5f * 250.0f) & 0xFFu;
  return 0xFF000000u + grey * 0x010101u;
}

void HelperGeometry::BuildSphere(HelperVertex* out, float lowerAngle, float upperAngle) {
  float latitudes[SphereRings + 1];
  SphereLatitudes(latitudes, lowerAngle, upperAngle);
  BuildGrid(out, latitudes, SphereRings, 0.0f, 36.0f, SphereSegments, SpherePoint);
}

void HelperGeometry::BuildCapsule(HelperVertex* out, float radius, float halfLength) {
  float latitudes[SphereRings + 1];
  SphereLatitudes(latitudes, 0.0f, 180.0f);
  float stretch = std::max(0.0f, halfLength);
  BuildGrid(out, latitudes, SphereRings, 0.0f, 36.0f, SphereSegments, [&](float latitude, float longitude) {
    Point p = SpherePoint(latitude, longitude);
    // No ring lies on the equator: the middle two are at -10 and 10 degrees, so the cells between
    // them stretch into the straight side.
    return Point{radius * p.x, radius * p.y + Sign(p.y) * stretch, radius * p.z};
  });
}

void HelperGeometry::BuildBox(HelperVertex* out) {
  const float latitudes[4] = {-90.0f, -30.0f, 30.0f, 90.0f};
  const float radius = std::sqrt(2.0f) / 2.0f;
  int count = BuildGrid(out, latitudes, 3, 45.0f, 90.0f, 4, [&](float latitude, float longitude) {
    Point p = SpherePoint(latitude, longitude);
    // Latitude 30 and longitude 45 give about (0.43, 0.35, 0.43), snapped to the corner (0.5, 0.5,
    // 0.5). The poles become the centres of the bottom and top faces.
    return Point{SnapHalf(radius * p.x), SnapHalf(radius * p.y), SnapHalf(radius * p.z)};
  });
  ShadeFlat(out, count);
}

void HelperGeometry::AxisCirclePoints(D3DXVECTOR3* out, float cx, float cy, float cz, float radius,
                                      int axis) {
  for (int i = 0; i <= 36; ++i) {
    float a = i * 10.0f * DegreesToRadiansFactor;
    // The circle starts at 45 degrees, with p = q = 0.7 x radius at i = 0.
    float p = 0.7f * radius * (std::cos(a) + std::sin(a));
    float q = 0.7f * radius * (std::cos(a) - std::sin(a));
    if (axis == 0) {
      out[i] = D3DXVECTOR3(cx, cy + p, cz + q);
    } else if (axis == 1) {
      out[i] = D3DXVECTOR3(cx + p, cy, cz + q);
    } else {
      out[i] = D3DXVECTOR3(cx + p, cy + q, cz);
    }
  }
}
