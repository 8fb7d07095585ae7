/*
 * Tests the free functions for boxes, curves, matrices, view frusta, ray hits and Euler angles
 * against D3DX results or small cases worked by hand. Most tests are tables whose rows carry a
 * name that is printed on failure. The helpers at the top build the expected matrices and compare
 * with a tolerance. Points are row vectors throughout, so in a product the leftmost matrix acts
 * first. The random tests seed CrtRand with a fixed number, which makes a failing run repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderMath.h"
#include "platform/system/System.h"

namespace {

const float kTolerance = 1e-5f;

void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, const char* name,
                float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << name;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << name;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << name;
}

void ExpectNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, const char* name,
                float tolerance = kTolerance) {
  for (int i = 0; i < 16; ++i) {
    // The tolerance grows with the expected value, because float error does: for an element of 50
    // and a tolerance of 1e-4 it is 1e-4 * 51 = 0.0051. For an element of 0 it is the plain
    // tolerance.
    EXPECT_NEAR(actual[i], expected[i], tolerance * (1.0f + std::fabs(expected[i])))
        << name << " element " << i;
  }
}

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  // D3DX functions return their output pointer; dereferencing it copies the local matrix into the
  // result before the local goes away. The helpers below rely on the same.
  return *D3DXMatrixIdentity(&m);
}

D3DXMATRIX LookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& up) {
  D3DXMATRIX m;
  return *D3DXMatrixLookAtLH(&m, &eye, &target, &up);
}

// Negated-angle D3DX rotations, which the Euler matrices are made of.
D3DXMATRIX Xrot(float degrees) {
  D3DXMATRIX m;
  return *D3DXMatrixRotationX(&m, -degrees * DegreesToRadiansFactor);
}
D3DXMATRIX Yrot(float degrees) {
  D3DXMATRIX m;
  return *D3DXMatrixRotationY(&m, -degrees * DegreesToRadiansFactor);
}
D3DXMATRIX Zrot(float degrees) {
  D3DXMATRIX m;
  return *D3DXMatrixRotationZ(&m, -degrees * DegreesToRadiansFactor);
}

// Treats p as a point with w = 1, so the matrix's translation applies, and divides by the
// resulting w.
D3DXVECTOR3 Transformed(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
  D3DXVECTOR3 out;
  return *D3DXVec3TransformCoord(&out, &p, &m);
}

// Gives low when CrtRand returns 0 and high when it returns CRT_RAND_MAX, both ends included. The
// float factor comes first, so the division is not an integer one.
float RandomIn(float low, float high) { return low + (high - low) * CrtRand() / CRT_RAND_MAX; }

D3DXVECTOR3 RandomVector(float range) {
  // x and y are drawn in statements of their own because the order in which constructor arguments
  // are evaluated is not fixed; this way a seed yields the same vectors with any compiler.
  const float x = RandomIn(-range, range), y = RandomIn(-range, range);
  return D3DXVECTOR3(x, y, RandomIn(-range, range));
}

}  // namespace

TEST(RenderMath, TransformBoundingBoxKeepsMaximumBeforeMinimum) {
  // Fields run maxX, minX, maxY, minY, maxZ, minZ, so this box spans x -1 to 1, y 0 to 2 and z 3
  // to 5.
  const BoundingBox box = {1, -1, 2, 0, 5, 3};
  D3DXMATRIX quarterY, shift;
  // The turn sends z to x and x to -z: the new x range is the old 3 to 5 and the new z range is -1
  // to 1. Maximum and minimum have to be chosen anew after the turn, since negating x swaps its
  // ends.
  D3DXMatrixRotationY(&quarterY, D3DX_PI / 2);
  D3DXMatrixTranslation(&shift, 1, 2, 3);
  struct Case {
    const char* name;
    D3DXMATRIX matrix;
    BoundingBox expected;
  };
  const Case cases[] = {
      {"identity", Identity(), {1, -1, 2, 0, 5, 3}},
      {"quarter turn about y swaps x and z", quarterY, {5, 3, 2, 0, 1, -1}},
      {"translation", shift, {2, 0, 4, 2, 8, 6}},
  };
  for (const Case& c : cases) {
    BoundingBox out;
    TransformBoundingBox(out, box, c.matrix);
    // The six fields are walked as an array from maxX, which relies on them being consecutive
    // floats in this order.
    const float* actual = &out.maxX;
    const float* expected = &c.expected.maxX;
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(actual[i], expected[i], kTolerance) << c.name << " field " << i;
  }
}

TEST(RenderMath, BezierPointRunsFromTheLastPointToTheFirst) {
  const D3DXVECTOR3 points[4] = {{1, 2, 3}, {4, -2, 0}, {8, 8, 8}, {-1, 0, 5}};
  D3DXVECTOR3 out;
  // The parameter is the weight of the first point, so 1 gives points[0] and 0 gives points[3].
  // Halfway the weights are 1/8, 3/8, 3/8 and 1/8: x = (1 + 12 + 24 - 1) / 8 = 4.5.
  BezierPoint(out, 1.0f, points);
  EXPECT_EQ(out, points[0]);
  BezierPoint(out, 0.0f, points);
  EXPECT_EQ(out, points[3]);
  BezierPoint(out, 0.5f, points);
  ExpectNear(out, {4.5f, 2.5f, 4.0f}, "middle");
}

TEST(RenderMath, ScalarAndVectorHelpers) {
  struct Case {
    float x;
    float sign;
  };
  const Case cases[] = {{2.5f, 1.0f}, {-0.5f, -1.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_EQ(Sign(c.x), c.sign) << c.x;
  // Expanded along the first row: 1 * (50 - 48) - 2 * (40 - 42) + 3 * (32 - 35) = 2 + 4 - 9 = -3.
  EXPECT_FLOAT_EQ(Determinant3x3(1, 2, 3, 4, 5, 6, 7, 8, 10), -3.0f);
  D3DXVECTOR3 cross;
  Vec3Cross(cross, D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0));
  EXPECT_EQ(cross, D3DXVECTOR3(0, 0, 1));
  EXPECT_FLOAT_EQ(Vec3Length(D3DXVECTOR3(2, 3, 6)), 7.0f);
}

TEST(RenderMath, MultiplyMatrixAllowsTheOutputToBeAnInput) {
  D3DXMATRIX a, b;
  D3DXMatrixTranslation(&a, 1, 0, 0);
  D3DXMatrixRotationZ(&b, D3DX_PI / 2);
  // The output is also the first operand, so the product must be finished before a is overwritten.
  // The origin moves to (1, 0, 0) and the quarter turn takes it to (0, 1, 0).
  MultiplyMatrix(a, a, b);
  ExpectNear(Transformed({0, 0, 0}, a), {0, 1, 0}, "translate, then rotate");
  // Here the output is the second operand. The origin goes to (0, 1, 0) through a and on to (-1,
  // 0, 0) through the old b.
  MultiplyMatrix(b, a, b);
  ExpectNear(Transformed({0, 0, 0}, b), {-1, 0, 0}, "second operand aliased");
}

TEST(RenderMath, BuildLookAtMatrixFallsBackForUnusableUpVectors) {
  const D3DXVECTOR3 origin(0, 0, 0), y(0, 1, 0), z(0, 0, 1);
  struct Case {
    const char* name;
    D3DXVECTOR3 eye, target, up;
    HRESULT result;
    D3DXMATRIX expected;
  };
  // An up vector that is zero or parallel to the view is replaced by y, or by z when the view
  // itself runs along y. Only an eye placed on its target is an error, and the output is then the
  // identity rather than left unset. In the "looking along y" row, forward is y and up becomes z,
  // so right is z cross y = -x, the first column of the matrix.
  const Case cases[] = {
      {"plain", {0, 0, -5}, origin, y, S_OK, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1)},
      {"eye on target", {1, 2, 3}, {1, 2, 3}, y, E_INVALIDARG, Identity()},
      {"up along the view", origin, {0, 0, 4}, {0, 0, 2}, S_OK, LookAt(origin, {0, 0, 4}, y)},
      {"no up at all", {3, 1, 0}, {0, 1, 0}, origin, S_OK, LookAt({3, 1, 0}, {0, 1, 0}, y)},
      {"looking along y",
       origin,
       {0, 5, 0},
       y,
       S_OK,
       D3DXMATRIX(-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1)},
      {"looking down y", {0, 4, 0}, origin, {0, -3, 0}, S_OK, LookAt({0, 4, 0}, origin, z)},
  };
  for (const Case& c : cases) {
    D3DXMATRIX out;
    EXPECT_EQ(BuildLookAtMatrix(out, c.eye, c.target, c.up), c.result) << c.name;
    ExpectNear(out, c.expected, c.name);
  }
}

// For a usable up vector the builder and the D3DX look-at agree, which checks both.
TEST(RenderMath, BuildLookAtMatrixMatchesD3DXOnRandomViews) {
  CrtSrand(1105);
  int checked = 0;
  // Rejected views are not counted, so 500 usable ones are compared however many are skipped.
  while (checked < 500) {
    const D3DXVECTOR3 eye = RandomVector(50), target = RandomVector(50), up = RandomVector(2);
    D3DXVECTOR3 view = target - eye, side;
    D3DXVec3Cross(&side, &up, &view);
    // Well conditioned: eye and target apart, up long and well away from the view direction.
    if (Vec3Length(view) < 1.0f || Vec3Length(up) < 0.5f) continue;
    // The cross product's length is |up| * |view| * sin(angle), so this keeps angles whose sine is
    // at least 0.3, about 17.5 degrees from the view line. Nearer to it, rounding would spoil the
    // side vector and the two results could drift apart.
    if (Vec3Length(side) < 0.3f * Vec3Length(up) * Vec3Length(view)) continue;
    D3DXMATRIX built;
    ASSERT_EQ(BuildLookAtMatrix(built, eye, target, up), S_OK);
    ExpectNear(built, LookAt(eye, target, up), "random view", 1e-4f);
    ++checked;
  }
}

TEST(RenderMath, CubeFaceViewsLookAlongEachAxis) {
  const D3DXVECTOR3 eye(1, 2, 3);
  struct Case {
    int face;
    D3DXVECTOR3 forward, up, right;
  };
  // Faces 0 to 5 look along +x, -x, +y, -y, +z and -z. The two y faces cannot use y as up and take
  // -z and +z. In each row right equals up cross forward, which fixes the handedness.
  const Case cases[] = {
      {0, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {1, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {2, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}}, {3, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
      {4, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {5, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    D3DXMATRIX view;
    CubeFaceViewMatrix(view, c.face, eye);
    const std::string name = "face " + std::to_string(c.face);
    ExpectNear(Transformed(eye, view), {0, 0, 0}, name.c_str());
    // A step of 2 forward must land at depth 2: the view turns and moves but does not scale.
    ExpectNear(Transformed(eye + c.forward * 2.0f, view), {0, 0, 2}, name.c_str());
    ExpectNear(Transformed(eye + c.up, view), {0, 1, 0}, name.c_str());
    ExpectNear(Transformed(eye + c.right, view), {1, 0, 0}, name.c_str());
  }
}

// The camera at (0, 0, -10) looks at the origin with a 90-degree view, near 1, far 100.
TEST(RenderMath, FrustumPlanesSortPointsInAndOut) {
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 1.0f, 100.0f);
  D3DXPLANE planes[6];
  // The planes come from view times projection, in that order, so they lie in world space and
  // points can be tested without transforming them.
  ExtractFrustumPlanes(LookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}) * projection, planes);
  struct Case {
    const char* name;
    D3DXVECTOR3 point;
    int outsidePlane;  // -1: inside all six
  };
  // The planes are ordered right, left, bottom, top, far, near. At the origin the depth is 10 and
  // a 90-degree view reaches 10 to each side, so 20 is outside. The near plane lies closer to the
  // eye than the projection's: a point 0.7 ahead of the eye still counts as inside although near
  // is 1, while one 0.4 ahead does not.
  const Case cases[] = {
      {"centre", {0, 0, 0}, -1},
      {"right", {20, 0, 0}, 0},
      {"left", {-20, 0, 0}, 1},
      {"below", {0, -20, 0}, 2},
      {"above", {0, 20, 0}, 3},
      {"beyond far", {0, 0, 200}, 4},
      {"just before the projection's near plane", {0, 0, -9.3f}, -1},
      {"next to the eye", {0, 0, -9.6f}, 5},
  };
  for (const Case& c : cases) {
    for (int plane = 0; plane < 6; ++plane) {
      const bool inside = D3DXPlaneDotCoord(&planes[plane], &c.point) >= 0.0f;
      // Each outside point must fail its own plane and pass the other five, which catches planes
      // that are swapped or have a flipped sign.
      EXPECT_EQ(inside, plane != c.outsidePlane) << c.name << " plane " << plane;
    }
  }
}

TEST(RenderMath, IsBoxInFrustumNeedsAllCornersOutsideOnePlane) {
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 1.0f, 100.0f);
  D3DXPLANE planes[6];
  ExtractFrustumPlanes(LookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}) * projection, planes);
  struct Case {
    const char* name;
    D3DXVECTOR3 low, high;
    bool visible;
  };
  // The last box has no corner inside the view, yet no single plane has all eight corners on its
  // outer side, so it counts as visible. The test can therefore accept a box that is out of view
  // near an edge, but it does not drop one that surrounds the camera.
  const Case cases[] = {
      {"inside", {-1, -1, -1}, {1, 1, 1}, true},
      {"across the right plane", {5, -1, -1}, {30, 1, 1}, true},
      {"right of the view", {20, -1, -1}, {30, 1, 1}, false},
      {"behind the eye", {-1, -1, -30}, {1, 1, -20}, false},
      {"around the whole view", {-500, -500, -500}, {500, 500, 500}, true},
  };
  for (const Case& c : cases) {
    D3DXVECTOR3 corners[8];
    for (int i = 0; i < 8; ++i) {
      // Bits 0, 1 and 2 of i choose high or low for x, y and z, so the eight values of i give the
      // eight corners.
      corners[i] = D3DXVECTOR3((i & 1) ? c.high.x : c.low.x, (i & 2) ? c.high.y : c.low.y,
                               (i & 4) ? c.high.z : c.low.z);
    }
    EXPECT_EQ(IsBoxInFrustum(corners, planes), c.visible) << c.name;
  }
}

// A box given in its own units and placed by a scaling and a translation,
// as the sea's patches are: the placed corners decide.
TEST(RenderMath, IsPlacedBoxInFrustumTestsThePlacedCorners) {
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 1.0f, 100.0f);
  D3DXPLANE planes[6];
  ExtractFrustumPlanes(LookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}) * projection, planes);
  const BoundingBox unit = {1, 0, 0.5f, -0.5f, 1, 0};
  struct Case {
    const char* name;
    float scale;
    D3DXVECTOR3 at;
    bool visible;
  };
  // A placed corner is scale * corner + at. With scale 40 at (-20, 0, -30) the box spans x -20 to
  // 20 and z -30 to 10, reaching past the eye at z = -10 into the view. With scale 5 it ends at z
  // = -25, still behind the eye.
  const Case cases[] = {
      {"at the centre", 1, {0, 0, 0}, true},
      {"moved right out of the view", 1, {20, 0, 0}, false},
      {"scaled from behind the eye into the view", 40, {-20, 0, -30}, true},
      {"behind the eye", 5, {-2, 0, -30}, false},
      {"beyond the far plane", 10, {0, 0, 100}, false},
  };
  for (const Case& c : cases) {
    D3DXMATRIX place;
    D3DXMatrixScaling(&place, c.scale, c.scale, c.scale);
    // Written after the scaling so that the offset itself is not scaled.
    place._41 = c.at.x;
    place._42 = c.at.y;
    place._43 = c.at.z;
    EXPECT_EQ(IsPlacedBoxInFrustum(unit, place, planes), c.visible) << c.name;
  }
}

TEST(RenderMath, IntersectRayTriangle) {
  const D3DXVECTOR3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
  struct Case {
    const char* name;
    D3DXVECTOR3 origin, direction;
    bool hit;
    float distance;
  };
  // Both faces are hit, and edges and corners belong to the triangle. The distance is signed: a
  // triangle behind the origin is a hit at -1, so a caller that wants only hits ahead must check
  // the sign. In the last row the determinant's size is 0.00005, which counts as parallel.
  const Case cases[] = {
      {"front", {0.25f, 0.25f, -1}, {0, 0, 1}, true, 1.0f},
      {"back face", {0.25f, 0.25f, 1}, {0, 0, -1}, true, 1.0f},
      {"behind the origin", {0.25f, 0.25f, 1}, {0, 0, 1}, true, -1.0f},
      {"on the edge a-b", {0.5f, 0, -1}, {0, 0, 1}, true, 1.0f},
      {"on the edge b-c", {0.5f, 0.5f, -1}, {0, 0, 1}, true, 1.0f},
      {"on a corner", {0, 0, -1}, {0, 0, 1}, true, 1.0f},
      {"beside", {1, 1, -1}, {0, 0, 1}, false, 0.0f},
      {"left of a-c", {-0.1f, 0.5f, -1}, {0, 0, 1}, false, 0.0f},
      {"parallel", {0.25f, 0.25f, -1}, {1, 0, 0}, false, 0.0f},
      {"determinant below 0.0001", {0.25f, 0.25f, -1}, {1, 0, 0.00005f}, false, 0.0f},
  };
  for (const Case& t : cases) {
    float distance = 99.0f;
    EXPECT_EQ(IntersectRayTriangle(t.origin, t.direction, a, b, c, distance), t.hit) << t.name;
    // The distance is compared for hits only; its value after a miss is not part of the contract
    // tested here.
    if (t.hit) {
      EXPECT_NEAR(distance, t.distance, kTolerance) << t.name;
    }
  }
}

TEST(RenderMath, IntersectRayBoxUsesTheWholeLineAndAMargin) {
  const BoundingBox box = {1, -1, 1, -1, 1, -1};
  struct Case {
    const char* name;
    D3DXVECTOR3 origin, direction;
    bool hit;
  };
  // The box is hit anywhere on the line, also behind the origin. A point 0.005 beyond a face is
  // still within the margin and one 0.02 beyond is not. The short direction needs 4999 / 0.001 =
  // 4,999,000 of its lengths to reach the box, so the result must not depend on how long the
  // direction is. A zero direction misses even from inside.
  const Case cases[] = {
      {"straight on", {0, 0, -5}, {0, 0, 1}, true},
      {"box behind the origin", {0, 0, -5}, {0, 0, -1}, true},
      {"from inside", {0, 0, 0}, {1, 0, 0}, true},
      {"diagonal", {-5, -5, -5}, {1, 1, 1}, true},
      {"short direction", {0, 0, -5000}, {0, 0, 0.001f}, true},
      {"within the margin", {1.005f, 0, -5}, {0, 0, 1}, true},
      {"within the margin below", {0, -1.005f, -5}, {0, 0, 1}, true},
      {"outside the margin", {1.02f, 0, -5}, {0, 0, 1}, false},
      {"passing above", {0, 3, -5}, {0, 0, 1}, false},
      {"no direction", {0, 0, 0}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IntersectRayBox(box, c.origin, c.direction), c.hit) << c.name;
}

TEST(RenderMath, EulerMatricesMultiplyInTheirOrder) {
  const float x = 10, y = 20, z = 30;
  struct Case {
    int order;
    D3DXMATRIX expected;
  };
  // The leftmost factor turns first, so order 0 applies x, y, z and order 5 applies z, y, x.
  const Case cases[] = {
      {0, Xrot(x) * Yrot(y) * Zrot(z)}, {1, Xrot(x) * Zrot(z) * Yrot(y)}, {2, Yrot(y) * Xrot(x) * Zrot(z)},
      {3, Yrot(y) * Zrot(z) * Xrot(x)}, {4, Zrot(z) * Xrot(x) * Yrot(y)}, {5, Zrot(z) * Yrot(y) * Xrot(x)},
  };
  for (const Case& c : cases) {
    D3DXMATRIX out;
    EulerAnglesToMatrix(out, x, y, z, c.order);
    ExpectNear(out, c.expected, ("order " + std::to_string(c.order)).c_str());
  }
  // Xrot written out: a positive X angle turns y toward -z.
  D3DXMATRIX out;
  EulerAnglesToMatrix(out, 90, 0, 0, 0);
  ExpectNear(Transformed({0, 1, 0}, out), {0, 0, -1}, "x rotation sign");
}

TEST(RenderMath, MatrixToEulerAngles) {
  struct Case {
    const char* name;
    D3DXVECTOR3 angles;
    int order;
    D3DXVECTOR3 expected;
  };
  // The function is not told the order and assumes 5; the rows with orders 0 and 3 agree only
  // because they turn about z alone. Angles are brought into 0 to 360, so -30 comes back as 330.
  // With y at 90 degrees, x and z turn about the same axis and cannot be told apart; the whole
  // turn is then given to z and x is 0.
  const Case cases[] = {
      {"identity", {0, 0, 0}, 5, {0, 0, 0}},
      {"negative z, order 0", {0, 0, -30}, 0, {0, 0, 330}},
      {"negative z, order 3", {0, 0, -30}, 3, {0, 0, 330}},
      {"negative z, order 5", {0, 0, -30}, 5, {0, 0, 330}},
      {"order 5 round trip", {10, 20, 30}, 5, {10, 20, 30}},
      {"gimbal lock", {0, 90, 40}, 5, {0, 90, 40}},
  };
  for (const Case& c : cases) {
    D3DXMATRIX m;
    EulerAnglesToMatrix(m, c.angles.x, c.angles.y, c.angles.z, c.order);
    D3DXVECTOR3 angles;
    MatrixToEulerAngles(angles, m);
    ExpectNear(angles, c.expected, c.name, 1e-3f);
  }
}

TEST(RenderMath, EulerAnglesRoundTripThroughOrderFive) {
  CrtSrand(5);
  for (int i = 0; i < 200; ++i) {
    D3DXMATRIX m, back;
    // y stays within 85 degrees of zero, away from the lock at 90 where x and z merge.
    EulerAnglesToMatrix(m, RandomIn(-180, 180), RandomIn(-85, 85), RandomIn(-180, 180), 5);
    D3DXVECTOR3 angles;
    MatrixToEulerAngles(angles, m);
    for (float a : {angles.x, angles.y, angles.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    EulerAnglesToMatrix(back, angles.x, angles.y, angles.z, 5);
    // Matrices are compared, not angles, because the angles come back shifted into 0 to 360 and
    // would differ from the input for the same rotation.
    ExpectNear(back, m, "round trip", 1e-4f);
  }
}

TEST(RenderMath, MoveTowardsNeverOvershoots) {
  struct Case {
    float value, target, speed, dt, expected;
  };
  // The step is speed * dt: from 0 toward 10 at speed 2 for 0.5 it is 1. When the step exceeds
  // what is left, as with 10 from 0 toward 1, the value becomes the target itself, so an exact
  // comparison holds.
  const Case cases[] = {
      {0, 1, 10, 1, 1}, {5, 5, 3, 1, 5}, {0, 10, 2, 0.5f, 1}, {3, -1, 1, 1, 2}, {0.5f, 0, 10, 1, 0},
  };
  for (const Case& c : cases) {
    float value = c.value;
    MoveTowards(value, c.target, c.speed, c.dt);
    EXPECT_EQ(value, c.expected) << c.value << " toward " << c.target;
  }
}

TEST(RenderMath, OrientedScaleMatrix) {
  struct Case {
    const char* name;
    float yaw, pitch, sx, sy;
    D3DXVECTOR3 point, expected;
  };
  // A yaw of 90 with no pitch leaves the axes unturned, so the first row shows the scaling alone:
  // (1, 1, 1) becomes (2, 3, 0). The z of 0 shows that depth is flattened.
  const Case cases[] = {
      {"scale only", 90, 0, 2, 3, {1, 1, 1}, {2, 3, 0}},
      {"yaw 0 turns x to -z", 0, 0, 1, 1, {1, 0, 0}, {0, 0, -1}},
      {"pitch 90 turns y to -z", 90, 90, 1, 1, {0, 1, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    D3DXMATRIX m;
    OrientedScaleMatrix(m, c.yaw, c.pitch, c.sx, c.sy);
    ExpectNear(Transformed(c.point, m), c.expected, c.name);
  }
}
