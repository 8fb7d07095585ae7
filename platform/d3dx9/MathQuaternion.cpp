// Quaternions as rotations: (x, y, z) = axis * sin(angle / 2), w = cos(angle / 2).
#include <cmath>

#include "platform/d3dx9/D3DX9Math.h"

// This order agrees with the matrix product for row vectors, so r * p * y means the same rotation
// in both forms.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                       const D3DXQUATERNION* b) {
  // The Hamilton product b a: applying a first, then b.
  const D3DXQUATERNION p = *b;
  const D3DXQUATERNION q = *a;
  *out = D3DXQUATERNION(
      p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
      p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
  return out;
}

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
  *out = D3DXQUATERNION(0, 0, 0, 1);
  return out;
}

float D3DXQuaternionLength(const D3DXQUATERNION* q) { return std::sqrt(D3DXQuaternionDot(q, q)); }

float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

// A zero quaternion stays zero and is not divided by its length.
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  const float length = D3DXQuaternionLength(q);
  *out = length > 0.0f ? *q / length : *q * 0.0f;
  return out;
}

D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w);
  return out;
}

D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  // Taken before out is written, because out may be q. For a unit quaternion the result is just
  // the conjugate; (0, 0, 0, 2) gives w = 2 / 4 = 0.5.
  const float lengthSq = D3DXQuaternionDot(q, q);
  D3DXQuaternionConjugate(out, q);
  *out = lengthSq > 0.0f ? *out / lengthSq : *out * 0.0f;
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 n;
  // The axis may have any nonzero length. A half turn about z gives about (0, 0, 1, 0).
  D3DXVec3Normalize(&n, axis);
  const float s = std::sin(angle / 2.0f);
  *out = D3DXQUATERNION(n.x * s, n.y * s, n.z * s, std::cos(angle / 2.0f));
  return out;
}

namespace {

// The rotation from a matrix whose largest diagonal term is at index k
// (0..2), used when the trace is too small for the plain formula.
D3DXQUATERNION FromDiagonal(const D3DXMATRIX& m, int k) {
  // i and j follow k in cyclic order, which keeps the sign of the w term right for each k.
  const int i = (k + 1) % 3, j = (k + 2) % 3;
  // For a rotation the square root is twice the size of component k, so root is four times it, and
  // dividing the off-diagonal sums by root yields the other components. A half turn about x has
  // the diagonal 1, -1, -1: root is 4 and x is 1.
  const float root = std::sqrt(1.0f + m.m[k][k] - m.m[i][i] - m.m[j][j]) * 2.0f;
  float v[3];
  v[k] = root / 4.0f;
  v[i] = (m.m[k][i] + m.m[i][k]) / root;
  v[j] = (m.m[k][j] + m.m[j][k]) / root;
  return D3DXQUATERNION(v[0], v[1], v[2], (m.m[i][j] - m.m[j][i]) / root);
}

}  // namespace

D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
  const float trace = m->_11 + m->_22 + m->_33;
  // The trace is 4 * w * w - 1, so a positive one keeps root above 2 and the divisions accurate.
  // The matrix must be free of scale, which is why D3DXMatrixDecompose divides it out first.
  if (trace > 0.0f) {
    const float root = std::sqrt(1.0f + trace) * 2.0f;
    *out = D3DXQUATERNION((m->_23 - m->_32) / root, (m->_31 - m->_13) / root, (m->_12 - m->_21) / root,
                          root / 4.0f);
    return out;
  }
  // Picks the largest diagonal term, the lower index winning a tie, so that FromDiagonal divides
  // by a root well away from zero.
  int k = 0;
  if (m->_22 > m->m[k][k]) k = 1;
  if (m->_33 > m->m[k][k]) k = 2;
  *out = FromDiagonal(*m, k);
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch, float roll) {
  const D3DXVECTOR3 axisX(1, 0, 0), axisY(0, 1, 0), axisZ(0, 0, 1);
  // Roll, then pitch, then yaw, the same order as D3DXMatrixRotationYawPitchRoll.
  D3DXQUATERNION r, p, y;
  D3DXQuaternionRotationAxis(&r, &axisZ, roll);
  D3DXQuaternionRotationAxis(&p, &axisX, pitch);
  D3DXQuaternionRotationAxis(&y, &axisY, yaw);
  *out = r * p * y;
  return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t) {
  // The inputs are expected to be unit quaternions, so that the dot product is the cosine of the
  // angle between them.
  float cosine = D3DXQuaternionDot(a, b);
  float sign = 1.0f;
  // q and -q are the same rotation. Negating b when the cosine is negative makes the blend take
  // the shorter way round.
  if (cosine < 0.0f) {
    cosine = -cosine;
    sign = -1.0f;
  }
  float wa = 1.0f - t, wb = t;
  // Nearly equal rotations blend linearly, where sin(theta) would vanish.
  if (cosine < 0.9999f) {
    // The limit above also keeps a cosine that rounding pushed past 1 away from acos.
    const float theta = std::acos(cosine);
    // wa and wb still hold 1 - t and t when read here. At t = 0 they become 1 and 0; halfway
    // across a right angle both are about 0.707.
    wa = std::sin(wa * theta) / std::sin(theta);
    wb = std::sin(wb * theta) / std::sin(theta);
  }
  *out = *a * wa + *b * (sign * wb);
  return out;
}
