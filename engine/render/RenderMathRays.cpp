// Line tests against triangles and boxes, and Euler-angle conversions.
#include <cmath>

#include "engine/render/RenderMath.h"

namespace {

// Tests lines against triangles and boxes, and converts between rotation matrices and Euler angles
// in degrees. The box test intersects the line with each face plane and keeps a hit that lies
// within the slightly enlarged box. The two Euler functions rely on the sign layout of the three
// rotation builders here, so the builders and the extraction formulas must change together.
const float kSmallestDeterminant = 0.0001f;
// A hit lies on a face plane, so without this margin the strict comparisons in InsideGrownBox
// would reject it.
const float kBoxMargin = 0.01f;
// Only gives the second point that defines the line; it does not limit how far away a box can be
// hit.
const float kLineLength = 1000.0f;
// Below this cosine, y is so close to 90 or -90 degrees that x and z can no longer be told apart.
const float kGimbalCosine = 0.0005f;

bool InsideGrownBox(const BoundingBox& box, const D3DXVECTOR3& p) {
  return box.minX - kBoxMargin < p.x && p.x < box.maxX + kBoxMargin && box.minY - kBoxMargin < p.y &&
         p.y < box.maxY + kBoxMargin && box.minZ - kBoxMargin < p.z && p.z < box.maxZ + kBoxMargin;
}

// The degrees of an angle in radians, negative ones moved into 0..360.
float WrappedDegrees(float radians) {
  const float degrees = radians * RadiansToDegreesFactor;
  return degrees < 0.0f ? degrees + 360.0f : degrees;
}

// This is the transpose of what D3DXMatrixRotationX builds, as are the Y and Z versions of theirs,
// so the D3DX functions would turn the other way.
D3DXMATRIX RotationXrot(float c, float s) {
  return D3DXMATRIX(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1);
}
D3DXMATRIX RotationYrot(float c, float s) {
  return D3DXMATRIX(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1);
}
D3DXMATRIX RotationZrot(float c, float s) {
  return D3DXMATRIX(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

}  // namespace

bool IntersectRayTriangle(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, const D3DXVECTOR3& a,
                          const D3DXVECTOR3& b, const D3DXVECTOR3& c, float& distance) {
  const D3DXVECTOR3 e1 = b - a, e2 = c - a;
  D3DXVECTOR3 p, q;
  Vec3Cross(p, direction, e2);
  float det = Vec3Dot(e1, p);
  D3DXVECTOR3 t;
  // Flipping t along with det handles both faces with one set of tests. For the triangle (0,0,0),
  // (1,0,0), (0,1,0) and a ray from (0.25, 0.25, -2) along +Z, det is -1 and becomes 1, u and v
  // are 0.25, and the distance is 2.
  if (det > 0.0f) {
    t = origin - a;
  } else {
    t = a - origin;
    det = -det;
  }
  // Rejects rays nearly parallel to the triangle, and also very small triangles, since det grows
  // with the edges and the direction's length.
  if (det < kSmallestDeterminant) return false;
  const float u = Vec3Dot(t, p);
  // u and v are still scaled by det, so they are compared with det and the division waits until a
  // hit is certain.
  if (u < 0.0f || u > det) return false;
  Vec3Cross(q, t, e1);
  const float v = Vec3Dot(direction, q);
  if (v < 0.0f || u + v > det) return false;
  // Measured in lengths of direction, so it is a true distance only for a unit direction. It is
  // left unwritten on a miss.
  distance = Vec3Dot(e2, q) / det;
  return true;
}

bool IntersectRayBox(const BoundingBox& box, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
  const D3DXVECTOR3 maxCorner(box.maxX, box.maxY, box.maxZ), minCorner(box.minX, box.minY, box.minZ);
  struct Face {
    const D3DXVECTOR3* point;
    D3DXVECTOR3 normal;
  };
  const Face faces[6] = {
      {&maxCorner, {-1, 0, 0}}, {&maxCorner, {0, -1, 0}}, {&maxCorner, {0, 0, -1}},
      {&minCorner, {1, 0, 0}},  {&minCorner, {0, 1, 0}},  {&minCorner, {0, 0, 1}},
  };
  const D3DXVECTOR3 end = origin + direction * kLineLength;
  for (const Face& face : faces) {
    D3DXPLANE plane;
    D3DXPlaneFromPointNormal(&plane, face.point, &face.normal);
    D3DXVECTOR3 hit;
    // D3DX returns null for a line parallel to the plane, and the short circuit then keeps the
    // unset hit from being read.
    if (D3DXPlaneIntersectLine(&hit, &plane, &origin, &end) && InsideGrownBox(box, hit)) return true;
  }
  return false;
}

void MatrixToEulerAngles(D3DXVECTOR3& angles, const D3DXMATRIX& matrix) {
  // Rounding can push a pure rotation's term just past 1, where asin has no value.
  const float m31 = std::fmax(-1.0f, std::fmin(1.0f, matrix._31));
  // In the order 5 product, _31 is -sin(y). The arcsine keeps y within -90..90, so an angle such
  // as -30 comes out as 330 after wrapping.
  const float y = -std::asin(m31);
  const float c = std::cos(y);
  float x, z;
  if (std::fabs(c) > kGimbalCosine) {
    x = std::atan2(matrix._32 / c, matrix._33 / c);
    z = std::atan2(matrix._21 / c, matrix._11 / c);
  } else {
    x = 0.0f;
    // With x fixed at 0, _12 is -sin(z) and _22 is cos(z), so z carries the whole remaining turn.
    z = std::atan2(-matrix._12, matrix._22);
  }
  angles = D3DXVECTOR3(WrappedDegrees(x), WrappedDegrees(y), WrappedDegrees(z));
}

void EulerAnglesToMatrix(D3DXMATRIX& out, float x, float y, float z, int order) {
  const float ax = x * DegreesToRadiansFactor, ay = y * DegreesToRadiansFactor,
              az = z * DegreesToRadiansFactor;
  const D3DXMATRIX rx = RotationXrot(std::cos(ax), std::sin(ax));
  const D3DXMATRIX ry = RotationYrot(std::cos(ay), std::sin(ay));
  const D3DXMATRIX rz = RotationZrot(std::cos(az), std::sin(az));
  switch (order) {
    case 0:
      // The leftmost factor acts first on a row vector, so this turns about X, then Y, then Z.
      out = rx * ry * rz;
      break;
    case 1:
      out = rx * rz * ry;
      break;
    case 2:
      out = ry * rx * rz;
      break;
    case 3:
      out = ry * rz * rx;
      break;
    case 4:
      out = rz * rx * ry;
      break;
    case 5:
      out = rz * ry * rx;
      break;
    default:
      D3DXMatrixIdentity(&out);
      break;
  }
}
