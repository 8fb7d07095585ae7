// Matrix construction and algebra for row vectors in a left-handed space.
#include <cmath>

#include "platform/d3dx9/D3DX9Math.h"

// Hands back out, as the other builders here do on success, so a call can sit inside an expression
// the way D3DXMatrixIsIdentity uses it.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

// The comparison is exact over all sixteen floats: a diagonal term of 0.999999 left by rounding
// already makes the answer false.
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m) {
  D3DXMATRIX identity;
  return *m == *D3DXMatrixIdentity(&identity);
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  // The sum is built in a local because out may be a or b; operator*= passes the same matrix as
  // out and a. Writing straight to out would overwrite terms that later rows and columns still
  // read.
  D3DXMATRIX product;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a->m[row][k] * b->m[k][col];
      product.m[row][col] = sum;
    }
  }
  *out = product;
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  // A local again, so a matrix can be transposed onto itself.
  D3DXMATRIX t;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) t.m[row][col] = m->m[col][row];
  }
  *out = t;
  return out;
}

namespace {

// The adjugate (transposed cofactors) of m, from the 2 x 2 minors of its
// upper and lower row pairs.
D3DXMATRIX Adjugate(const D3DXMATRIX& m, float* determinant) {
  const float(*a)[4] = m.m;
  // s0 to s5 are the minors of rows 0 and 1 over the column pairs 01, 02, 03, 12, 13 and 23.
  const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  const float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  const float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  const float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  // c0 to c5 take the same column pairs in rows 2 and 3. The determinant multiplies each s by the
  // c of the two columns it leaves out, s0 with c5 for example, so the numbering and the signs
  // depend on each other.
  const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  *determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Multiplying m by this result gives the determinant times the identity, which is why the
  // inverse only has to divide by it. For a diagonal of 2, 3, 4, 1 the determinant is s0 * c5 = 6
  // * 4 = 24 and the first term is 3 * 4 = 12, giving 12 / 24 = 1/2.
  return D3DXMATRIX(a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3, -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3,
                    a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3, -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3,
                    -a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1, a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1,
                    -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1, a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1,
                    a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0, -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0,
                    a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0, -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0,
                    -a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0, a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0,
                    -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0, a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0);
}

}  // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m) {
  float determinant;
  Adjugate(*m, &determinant);
  return determinant;
}

// The adjugate is a separate local, so out may be m.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  float det;
  const D3DXMATRIX adjugate = Adjugate(*m, &det);
  // Stored before the singularity test, so the caller gets the determinant even when the inverse
  // fails.
  if (determinant) *determinant = det;
  // A zero, infinite or NaN determinant returns null and leaves out untouched. There is no
  // tolerance: a tiny but nonzero determinant is still divided by.
  if (det == 0.0f || !std::isfinite(det)) return nullptr;
  *out = adjugate / det;
  return out;
}

// The offset sits in the fourth row because points are row vectors with w = 1; a direction with w
// = 0 is not moved.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
  return out;
}

// Angles are in radians. A positive angle turns y towards z: at a quarter turn (0, 1, 0) picks up
// row 1 and becomes (0, 0, 1).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
  return out;
}

// A positive angle turns z towards x, so the minus sign stands in the first row here, not the
// third.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 n;
  // Normalised into a copy, so the axis may have any nonzero length. A zero axis stays zero and
  // leaves cos(angle) on the first three diagonal terms.
  D3DXVec3Normalize(&n, axis);
  // With the axis (0, 0, 1), t + c is 1 and the other t terms vanish, leaving exactly the matrix
  // of D3DXMatrixRotationZ.
  const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  *out = D3DXMATRIX(t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y, 0,
                    t * n.x * n.y - s * n.z, t * n.y * n.y + c, t * n.y * n.z + s * n.x, 0,
                    t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x, t * n.z * n.z + c, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  // Row vectors meet the leftmost factor first, so r * p * y rolls about z, then pitches about x,
  // then yaws about y. Another order gives a different orientation.
  D3DXMATRIX r, p, y;
  D3DXMatrixRotationZ(&r, roll);
  D3DXMatrixRotationX(&p, pitch);
  D3DXMatrixRotationY(&y, yaw);
  *out = r * p * y;
  return out;
}

// q has to be of unit length, as it is not normalised here. Each term is a product of two
// components, so q and -q give the same matrix.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  const float x = q->x, y = q->y, z = q->z, w = q->w;
  *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0, 2 * (x * y - z * w),
                    1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0, 2 * (x * z + y * w), 2 * (y * z - x * w),
                    1 - 2 * (x * x + y * y), 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // The view axes become the columns, and the last row moves the eye to the origin. With eye (0,
  // 0, -5), at (0, 0, 0) and up (0, 1, 0), z is (0, 0, 1) and the last row (0, 0, 5), so the
  // target lands 5 in front.
  D3DXVECTOR3 x, y, z = *at - *eye;
  D3DXVec3Normalize(&z, &z);
  // up need not be perpendicular to the view direction or of unit length, since x is normalised
  // afterwards. If it is parallel to z, the cross product is zero and x and y stay zero.
  D3DXVec3Cross(&x, up, &z);
  D3DXVec3Normalize(&x, &x);
  // z and x are already perpendicular unit vectors, so y needs no normalising.
  D3DXVec3Cross(&y, &z, &x);
  *out = D3DXMATRIX(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -D3DXVec3Dot(&x, eye),
                    -D3DXVec3Dot(&y, eye), -D3DXVec3Dot(&z, eye), 1);
  return out;
}

// The 1 in the third row copies view z into w, and the division by w then maps zn to depth 0 and
// zf to 1. With zn = 1 and zf = 101, z = 101 gives (101 * 1.01 - 1.01) / 101 = 1.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zn, float zf) {
  // fovY is the full vertical angle in radians: a quarter turn gives a scale of 1, and an aspect
  // of 2 then halves the x scale.
  const float yScale = 1.0f / std::tan(fovY / 2.0f);
  const float xScale = yScale / aspect;
  *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
  return out;
}

// w and h measure the view rectangle on the near plane: x = w / 2 at z = zn gives zn / zn = 1, the
// right edge.
D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX(2 * zn / w, 0, 0, 0, 0, 2 * zn / h, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0,
                    -zn * zf / (zf - zn), 0);
  return out;
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  return D3DXMatrixOrthoOffCenterLH(out, -w / 2, w / 2, -h / 2, h / 2, zn, zf);
}

// w stays 1, so size does not change with distance. For l = 0 and r = 800 the x scale is 1/400 and
// the offset -1, taking 0 to -1 and 800 to 1; z runs from 0 at zn to 1 at zf.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                       float zf) {
  *out = D3DXMATRIX(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (zf - zn), 0, (l + r) / (l - r),
                    (t + b) / (b - t), zn / (zn - zf), 1);
  return out;
}

D3DXMATRIX* D3DXMatrixReflect(D3DXMATRIX* out, const D3DXPLANE* plane) {
  D3DXPLANE p;
  // The reflection terms hold only for a unit normal. For the plane y = 1, stored as (0, 1, 0,
  // -1), a point at y = 3 goes to -3 + 2 = -1.
  D3DXPlaneNormalize(&p, plane);
  *out = D3DXMATRIX(1 - 2 * p.a * p.a, -2 * p.a * p.b, -2 * p.a * p.c, 0, -2 * p.b * p.a, 1 - 2 * p.b * p.b,
                    -2 * p.b * p.c, 0, -2 * p.c * p.a, -2 * p.c * p.b, 1 - 2 * p.c * p.c, 0, -2 * p.d * p.a,
                    -2 * p.d * p.b, -2 * p.d * p.c, 1);
  return out;
}

HRESULT D3DXMatrixDecompose(D3DXVECTOR3* outScale, D3DXQUATERNION* outRotation, D3DXVECTOR3* outTranslation,
                            const D3DXMATRIX* m) {
  // Each of the first three rows is where an axis ends up, so its length is the scale along that
  // axis.
  D3DXVECTOR3 rows[3] = {D3DXVECTOR3(&m->_11), D3DXVECTOR3(&m->_21), D3DXVECTOR3(&m->_31)};
  D3DXVECTOR3 scale(D3DXVec3Length(&rows[0]), D3DXVec3Length(&rows[1]), D3DXVec3Length(&rows[2]));
  // Returns before any output is written, and keeps the division by scale below from meeting a
  // zero.
  if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return D3DERR_INVALIDCALL;
  // A mirroring matrix keeps a proper rotation by carrying the mirror in the x scale.
  if (D3DXMatrixDeterminant(m) < 0.0f) scale.x = -scale.x;
  D3DXMATRIX rotation;
  D3DXMatrixIdentity(&rotation);
  for (int row = 0; row < 3; ++row) {
    // Dividing by the negated x scale also turns the first row round. A diagonal of -2, 3, 4 gives
    // the scale (-2, 3, 4) and the identity as rotation.
    for (int col = 0; col < 3; ++col) rotation.m[row][col] = m->m[row][col] / scale[row];
  }
  *outScale = scale;
  *outTranslation = D3DXVECTOR3(m->_41, m->_42, m->_43);
  D3DXQuaternionRotationMatrix(outRotation, &rotation);
  return S_OK;
}
