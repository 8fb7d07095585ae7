// Two-, three- and four-component vector helpers.
#include <algorithm>
#include <cmath>

#include "platform/d3dx9/D3DX9Math.h"

namespace {

// The row vector (x, y, z, w) times M.
D3DXVECTOR4 RowTimesMatrix(float x, float y, float z, float w, const D3DXMATRIX* m) {
  D3DXVECTOR4 r;
  // Collected in a local and returned by value, so a caller can write the result over the vector
  // it came from, as D3DXPlaneTransform does.
  float* out = r;
  for (int col = 0; col < 4; ++col) {
    out[col] = x * m->m[0][col] + y * m->m[1][col] + z * m->m[2][col] + w * m->m[3][col];
  }
  return r;
}

// The caller passes the length because each vector type has its own function for it. A zero vector
// comes out as zero, without a division.
template <typename T>
T* NormalizeInPlace(T* out, const T* v, float length) {
  *out = length > 0.0f ? *v / length : *v * 0.0f;
  return out;
}

}  // namespace

float D3DXVec2LengthSq(const D3DXVECTOR2* v) { return D3DXVec2Dot(v, v); }
float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(D3DXVec2LengthSq(v)); }
float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return a->x * b->x + a->y * b->y; }

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
  return NormalizeInPlace(out, v, D3DXVec2Length(v));
}

// s is not clamped: values outside 0..1 continue the line past a or b. From 2 to 6, s = 0.25 gives
// 3.
D3DXVECTOR2* D3DXVec2Lerp(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b, float s) {
  *out = *a + (*b - *a) * s;
  return out;
}

// The vector is taken as a point with z = 0 and w = 1, and the result is divided by w. That
// changes nothing for an affine matrix, where w stays 1, but matters for a projection; a w of 0
// gives infinities or NaNs.
D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
  const D3DXVECTOR4 r = RowTimesMatrix(v->x, v->y, 0.0f, 1.0f, m);
  *out = D3DXVECTOR2(r.x / r.w, r.y / r.w);
  return out;
}

// Keeps all four components undivided, for callers that need w.
D3DXVECTOR4* D3DXVec2Transform(D3DXVECTOR4* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
  *out = RowTimesMatrix(v->x, v->y, 0.0f, 1.0f, m);
  return out;
}

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = *a + *b;
  return out;
}

D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = *a - *b;
  return out;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s) {
  *out = *v * s;
  return out;
}

// Avoids the square root, which is enough for comparing distances.
float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return D3DXVec3Dot(v, v); }
float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z;
}

// Swapping a and b flips the sign, and parallel vectors give zero. (1, 0, 0) with (0, 1, 0) gives
// (0, 0, 1). The new vector is complete before it is stored, so out may be a or b.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
  return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  return NormalizeInPlace(out, v, D3DXVec3Length(v));
}

D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s) {
  *out = *a + (*b - *a) * s;
  return out;
}

// Works per component, so the result may equal neither input: (1, 5, 2) and (3, 4, 2) give (1, 4,
// 2). Together with D3DXVec3Maximize it can grow a bounding box point by point.
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(std::min(a->x, b->x), std::min(a->y, b->y), std::min(a->z, b->z));
  return out;
}

D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(std::max(a->x, b->x), std::max(a->y, b->y), std::max(a->z, b->z));
  return out;
}

// w = 1 lets the translation row act, and dividing by the resulting w completes a perspective
// projection.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  const D3DXVECTOR4 r = RowTimesMatrix(v->x, v->y, v->z, 1.0f, m);
  *out = D3DXVECTOR3(r.x / r.w, r.y / r.w, r.z / r.w);
  return out;
}

// w = 0 leaves out the translation row. The result is not normalised, so a scaling matrix changes
// its length, and surface normals under uneven scaling need the inverse transpose matrix.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  const D3DXVECTOR4 r = RowTimesMatrix(v->x, v->y, v->z, 0.0f, m);
  *out = D3DXVECTOR3(r.x, r.y, r.z);
  return out;
}

// Unlike D3DXVec3TransformCoord this leaves the division by w to the caller.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  *out = RowTimesMatrix(v->x, v->y, v->z, 1.0f, m);
  return out;
}

float D3DXVec4Length(const D3DXVECTOR4* v) { return std::sqrt(D3DXVec4Dot(v, v)); }

float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v) {
  return NormalizeInPlace(out, v, D3DXVec4Length(v));
}

D3DXVECTOR4* D3DXVec4Lerp(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b, float s) {
  *out = *a + (*b - *a) * s;
  return out;
}

// Uses the vector's own w, so it serves points, directions and planes alike; D3DXPlaneTransform
// passes a plane's d there.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
  *out = RowTimesMatrix(v->x, v->y, v->z, v->w, m);
  return out;
}
