// Boxes, Bezier points, products and vector helpers.
#include "engine/render/RenderMath.h"

#include <algorithm>
#include <cmath>

// Small geometry helpers with no shared state, many of them thin wrappers that write through an
// out reference. TransformBoundingBox gets its eight points from BoxCorner, and the length
// functions are built on Vec3Dot. BoxCorner reads the corner number as three bits, so corner 5
// (binary 101) is maximum x, minimum y, maximum z.
D3DXVECTOR3 BoxCorner(const BoundingBox& box, int corner) {
  return D3DXVECTOR3((corner & 1) ? box.maxX : box.minX, (corner & 2) ? box.maxY : box.minY,
                     (corner & 4) ? box.maxZ : box.minZ);
}

void TransformBoundingBox(BoundingBox& out, const BoundingBox& box, const D3DXMATRIX& matrix) {
  // The extents start inside out, so the first corner sets both ends of each axis. Working in a
  // local also lets out be the same object as box.
  BoundingBox result = {-INFINITY, INFINITY, -INFINITY, INFINITY, -INFINITY, INFINITY};
  for (int corner = 0; corner < 8; ++corner) {
    const D3DXVECTOR3 p = BoxCorner(box, corner);
    D3DXVECTOR4 q;
    // The w result is ignored, so the matrix should be affine and not a projection.
    D3DXVec3Transform(&q, &p, &matrix);
    result.maxX = std::max(result.maxX, q.x);
    result.minX = std::min(result.minX, q.x);
    result.maxY = std::max(result.maxY, q.y);
    result.minY = std::min(result.minY, q.y);
    result.maxZ = std::max(result.maxZ, q.z);
    result.minZ = std::min(result.minZ, q.z);
  }
  out = result;
}

void BezierPoint(D3DXVECTOR3& out, float t, const D3DXVECTOR3* points) {
  const float s = 1.0f - t;
  // The weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
  out = points[0] * (t * t * t) + points[1] * (3.0f * t * t * s) + points[2] * (3.0f * t * s * s) +
        points[3] * (s * s * s);
}

float Sign(float x) {
  if (x > 0.0f) return 1.0f;
  if (x < 0.0f) return -1.0f;
  return 0.0f;
}

void MultiplyMatrix(D3DXMATRIX& out, const D3DXMATRIX& a, const D3DXMATRIX& b) {
  // With row vectors, a is the transform applied first.
  D3DXMatrixMultiply(&out, &a, &b);
}

void Vec3Cross(D3DXVECTOR3& out, const D3DXVECTOR3& a, const D3DXVECTOR3& b) { D3DXVec3Cross(&out, &a, &b); }
void Vec3Add(D3DXVECTOR3& out, const D3DXVECTOR3& a, const D3DXVECTOR3& b) { out = a + b; }
void Vec3Scale(D3DXVECTOR3& out, const D3DXVECTOR3& v, float s) { out = v * s; }
void Vec3Set(D3DXVECTOR3& out, float x, float y, float z) { out = D3DXVECTOR3(x, y, z); }
// Skips the square root, which is enough for comparing distances against a squared limit.
float Vec3LengthSq(const D3DXVECTOR3& v) { return Vec3Dot(v, v); }
float Vec3Length(const D3DXVECTOR3& v) { return std::sqrt(Vec3LengthSq(v)); }
float Vec3Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

D3DXVECTOR3 Vec3Normalised(const D3DXVECTOR3& v) {
  D3DXVECTOR3 out;
  D3DXVec3Normalize(&out, &v);
  return out;
}

float Determinant3x3(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
  return a * e * i + b * f * g + c * d * h - c * e * g - a * f * h - b * d * i;
}

// Expects speed * dt to be non-negative, as a negative step would move the value away. With value
// 1, target 2, speed 4 and dt 0.5 the step is 2, and the overshoot to 3 is cut back to 2.
void MoveTowards(float& value, float target, float speed, float dt) {
  const float step = speed * dt;
  if (value < target) {
    value += step;
    if (value > target) value = target;
  } else {
    // A value already at the target also comes through here and is put straight back by the clamp.
    value -= step;
    if (value < target) value = target;
  }
}
