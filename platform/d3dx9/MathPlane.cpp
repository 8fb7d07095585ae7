// Planes (a, b, c, d): the points with a*x + b*y + c*z + d = 0.
#include <cmath>

#include "platform/d3dx9/D3DX9Math.h"

float D3DXPlaneDot(const D3DXPLANE* p, const D3DXVECTOR4* v) {
  return p->a * v->x + p->b * v->y + p->c * v->z + p->d * v->w;
}

// Treats v as a point with w = 1. For a normalised plane the result is the signed distance,
// positive on the side the normal points to.
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v) {
  return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}

// Treats v as a direction, so d plays no part.
float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v) {
  return p->a * v->x + p->b * v->y + p->c * v->z;
}

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
  const float length = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
  // d is scaled with the normal, which keeps the same set of points. A zero normal gives an
  // all-zero plane.
  const float f = length > 0.0f ? 1.0f / length : 0.0f;
  *out = D3DXPLANE(p->a * f, p->b * f, p->c * f, p->d * f);
  return out;
}

D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
  *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
  return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3) {
  // The order of the points picks the side the normal faces; swapping p2 and p3 flips it. Points
  // on one line give a zero plane.
  const D3DXVECTOR3 e1 = *p2 - *p1, e2 = *p3 - *p1;
  D3DXVECTOR3 normal;
  D3DXVec3Cross(&normal, &e1, &e2);
  D3DXVec3Normalize(&normal, &normal);
  return D3DXPlaneFromPointNormal(out, p1, &normal);
}

// To follow points moved by a matrix, m must be the inverse transpose of that matrix.
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* p, const D3DXMATRIX* m) {
  D3DXVECTOR4 v(p->a, p->b, p->c, p->d);
  D3DXVec4Transform(&v, &v, m);
  *out = D3DXPLANE(v.x, v.y, v.z, v.w);
  return out;
}

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* v1,
                                    const D3DXVECTOR3* v2) {
  const D3DXVECTOR3 direction = *v2 - *v1;
  const float along = D3DXPlaneDotNormal(p, &direction);
  // A line parallel to the plane, or two equal points, gives null and leaves out unwritten.
  if (along == 0.0f) return nullptr;
  // t is not limited to 0..1, so the hit may lie beyond v1 or v2.
  const float t = -D3DXPlaneDotCoord(p, v1) / along;
  *out = *v1 + direction * t;
  return out;
}
