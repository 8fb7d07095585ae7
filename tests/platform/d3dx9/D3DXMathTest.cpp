/*
 * Checks matrix, vector, quaternion and plane functions against values worked out by hand and
 * against one another. Small helpers turn calls that write through a pointer into values, so that
 * cases can stand as table rows and be chained with *; a loop then runs each table and compares
 * the results, naming the case that fails. Rotations held in quaternions are largely compared as
 * matrices, because q and -q describe the same rotation. Where a function may refuse its input,
 * the output is filled beforehand with a marker value, which shows whether the refusal left it
 * alone. The tests share only constants and helpers, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/d3dx9/D3DX9Math.h"

namespace {

// An absolute tolerance, suited to the small magnitudes used here.
const float kTolerance = 1e-5f;
// A quarter turn in radians. Its float value isn't exactly π/2, so the cosine comes out tiny but
// not zero, and results built from it need the tolerance.
const float kQuarter = D3DX_PI / 2.0f;

void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, const char* name) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << name;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << name;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << name;
}

// Elements run row by row, so element 12 in a failure message is _41, the x translation.
void ExpectNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, const char* name) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], kTolerance) << name << " element " << i;
}

// Lets a builder that writes through a pointer be used inside an initialiser or a product. The
// callback runs before Make returns, so a lambda may capture locals by reference.
D3DXMATRIX Make(const std::function<void(D3DXMATRIX*)>& build) {
  D3DXMATRIX m;
  build(&m);
  return m;
}

D3DXMATRIX RotationZ(float angle) {
  return Make([&](D3DXMATRIX* m) { D3DXMatrixRotationZ(m, angle); });
}
D3DXMATRIX Translation(float x, float y, float z) {
  return Make([&](D3DXMATRIX* m) { D3DXMatrixTranslation(m, x, y, z); });
}

// The axis is taken by value so that a caller can pass a braced list and the function still has an
// address to hand on.
D3DXQUATERNION AxisQuaternion(D3DXVECTOR3 axis, float angle) {
  D3DXQUATERNION q;
  D3DXQuaternionRotationAxis(&q, &axis, angle);
  return q;
}

D3DXMATRIX QuaternionMatrix(const D3DXQUATERNION& q) {
  return Make([&](D3DXMATRIX* m) { D3DXMatrixRotationQuaternion(m, &q); });
}

}  // namespace

// Points as row vectors through each builder, against values worked out by
// hand: a column-vector, right-handed or sign-flipped matrix moves them elsewhere.
TEST(D3DXMath, BuildersTransformPointsAsRowVectors) {
  // Two eye positions, as looking along +z alone wouldn't show the handedness. From (5, 0, 0)
  // towards the origin, forward is -x and right is up × forward = +z, so (0, 0, 1) lands at x = 1,
  // 5 ahead.
  const D3DXVECTOR3 eyeBack(0, 0, -5), eyeRight(5, 0, 0), origin(0, 0, 0), up(0, 1, 0);
  struct Case {
    const char* name;
    D3DXMATRIX matrix;
    D3DXVECTOR3 point;
    D3DXVECTOR3 expected;
  };
  // For the field-of-view rows, the height scale is cot(45°) = 1 and the width scale is half that
  // for ratio 2, so (1, 1, 1) on the near plane gives (0.5, 1, 0). Depth runs from 0 at the near
  // plane to 1 at the far one.
  const Case cases[] = {
      {"translation", Translation(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
      {"scaling", Make([](D3DXMATRIX* m) { D3DXMatrixScaling(m, 2, 3, 4); }), {1, 1, 1}, {2, 3, 4}},
      {"rotation x turns y to z",
       Make([](D3DXMATRIX* m) { D3DXMatrixRotationX(m, kQuarter); }),
       {0, 1, 0},
       {0, 0, 1}},
      {"rotation y turns z to x",
       Make([](D3DXMATRIX* m) { D3DXMatrixRotationY(m, kQuarter); }),
       {0, 0, 1},
       {1, 0, 0}},
      {"rotation z turns x to y", RotationZ(kQuarter), {1, 0, 0}, {0, 1, 0}},
      {"axis rotation normalises its axis",
       Make([](D3DXMATRIX* m) {
         // Length 2 on purpose: used without normalising, it would distort the matrix instead of
         // giving a pure rotation.
         D3DXVECTOR3 axis(0, 0, 2);
         D3DXMatrixRotationAxis(m, &axis, kQuarter);
       }),
       {1, 0, 0},
       {0, 1, 0}},
      {"axis rotation about the diagonal",
       Make([](D3DXMATRIX* m) {
         // A third of a turn about the diagonal cycles the axes: x to y, y to z, z to x.
         D3DXVECTOR3 axis(1, 1, 1);
         D3DXMatrixRotationAxis(m, &axis, 2.0f * D3DX_PI / 3.0f);
       }),
       {1, 0, 0},
       {0, 1, 0}},
      {"pitch before yaw",
       Make([](D3DXMATRIX* m) { D3DXMatrixRotationYawPitchRoll(m, kQuarter, kQuarter, 0); }),
       {0, 1, 0},
       {1, 0, 0}},
      {"roll before pitch",
       Make([](D3DXMATRIX* m) { D3DXMatrixRotationYawPitchRoll(m, 0, kQuarter, kQuarter); }),
       {1, 0, 0},
       {0, 0, 1}},
      {"translate then rotate", Translation(1, 0, 0) * RotationZ(kQuarter), {0, 0, 0}, {0, 1, 0}},
      {"quaternion matrix", QuaternionMatrix(AxisQuaternion({0, 0, 1}, kQuarter)), {1, 0, 0}, {0, 1, 0}},
      {"transpose undoes a rotation",
       Make([](D3DXMATRIX* m) {
         // The rotation takes x to y, so its transpose, which is also its inverse, must take y
         // back to x.
         D3DXMATRIX r = RotationZ(kQuarter);
         D3DXMatrixTranspose(m, &r);
       }),
       {0, 1, 0},
       {1, 0, 0}},
      {"inverse",
       Make([](D3DXMATRIX* m) {
         // Forward takes the origin to (1, 2, 3) and then, turned about z, to (-2, 1, 3); the
         // inverse has to bring that point back to the origin.
         D3DXMATRIX forward = Translation(1, 2, 3) * RotationZ(kQuarter);
         D3DXMatrixInverse(m, nullptr, &forward);
       }),
       {-2, 1, 3},
       {0, 0, 0}},
      {"look at: target ahead",
       Make([&](D3DXMATRIX* m) { D3DXMatrixLookAtLH(m, &eyeBack, &origin, &up); }),
       {1, 0, 0},
       {1, 0, 5}},
      {"look at: left-handed x",
       Make([&](D3DXMATRIX* m) { D3DXMatrixLookAtLH(m, &eyeRight, &origin, &up); }),
       {0, 0, 1},
       {1, 0, 5}},
      {"perspective fov: near corner",
       Make([](D3DXMATRIX* m) { D3DXMatrixPerspectiveFovLH(m, kQuarter, 2, 1, 101); }),
       {1, 1, 1},
       {0.5f, 1, 0}},
      {"perspective fov: far centre",
       Make([](D3DXMATRIX* m) { D3DXMatrixPerspectiveFovLH(m, kQuarter, 2, 1, 101); }),
       {0, 0, 101},
       {0, 0, 1}},
      {"perspective: near corner",
       Make([](D3DXMATRIX* m) { D3DXMatrixPerspectiveLH(m, 2, 1, 1, 101); }),
       {1, 0.5f, 1},
       {1, 1, 0}},
      {"ortho", Make([](D3DXMATRIX* m) { D3DXMatrixOrthoLH(m, 4, 2, 1, 3); }), {2, 1, 3}, {1, 1, 1}},
      {"ortho off centre: low corner",
       Make([](D3DXMATRIX* m) { D3DXMatrixOrthoOffCenterLH(m, 0, 4, 0, 2, 1, 3); }),
       {0, 0, 1},
       {-1, -1, 0}},
      {"ortho off centre: high corner",
       Make([](D3DXMATRIX* m) { D3DXMatrixOrthoOffCenterLH(m, 0, 4, 0, 2, 1, 3); }),
       {4, 2, 3},
       {1, 1, 1}},
      {"reflect in y = 1",
       Make([](D3DXMATRIX* m) {
         // The plane 2y - 2 = 0, with a normal of length 2. Normalised, it sends y = 3 to 2 - 3 =
         // -1; used as it stands, the reflection formula would give -13.
         D3DXPLANE plane(0, 2, 0, -2);
         D3DXMatrixReflect(m, &plane);
       }),
       {3, 3, 0},
       {3, -1, 0}},
  };
  for (const Case& c : cases) {
    D3DXVECTOR3 out;
    // This transform divides by w, which the perspective rows depend on: at the far centre w is
    // 101 and so is z before the division, giving depth 1.
    ExpectNear(*D3DXVec3TransformCoord(&out, &c.point, &c.matrix), c.expected, c.name);
  }
}

// The point form takes w as 1 and picks up the translation, (2 + 1, 2, 3); the normal form and a
// vector with w = 0 are only scaled.
TEST(D3DXMath, VectorTransformsTreatWDifferently) {
  const D3DXMATRIX m = Make([](D3DXMATRIX* m) { D3DXMatrixScaling(m, 2, 2, 2); }) * Translation(1, 2, 3);
  const D3DXVECTOR3 v(1, 0, 0);
  D3DXVECTOR3 normal;
  ExpectNear(*D3DXVec3TransformNormal(&normal, &v, &m), {2, 0, 0}, "normal ignores translation");
  D3DXVECTOR4 full;
  D3DXVec3Transform(&full, &v, &m);
  EXPECT_EQ(full, D3DXVECTOR4(3, 2, 3, 1));
  const D3DXVECTOR4 direction(1, 0, 0, 0);
  D3DXVec4Transform(&full, &direction, &m);
  EXPECT_EQ(full, D3DXVECTOR4(2, 0, 0, 0));
}

TEST(D3DXMath, MatrixAccessAndOperators) {
  D3DXMATRIX m = Translation(1, 2, 3);
  // Row and column count from zero, so (3, 0) is _41, and flat element 13 is row 3, column 1.
  EXPECT_EQ(m(3, 0), 1.0f);
  EXPECT_EQ(m(3, 2), 3.0f);
  EXPECT_EQ(static_cast<float*>(m)[13], 2.0f);
  // Writing through the call operator must reach the named member, not a copy.
  m(0, 1) = 7.0f;
  EXPECT_EQ(m._12, 7.0f);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&identity));
  EXPECT_EQ(m * identity, m);
  EXPECT_EQ((m + m)._41, 2.0f);
  EXPECT_EQ((m * 3.0f)._42, 6.0f);
}

TEST(D3DXMath, MultiplyAllowsTheOutputToBeAnInput) {
  D3DXMATRIX a = Translation(1, 0, 0);
  const D3DXMATRIX b = RotationZ(kQuarter);
  // Computed before the aliased call, which overwrites a.
  const D3DXMATRIX expected = a * b;
  // The output is also the left factor, so a product written straight into it would read elements
  // it had already replaced.
  D3DXMatrixMultiply(&a, &a, &b);
  ExpectNear(a, expected, "aliased product");
  ExpectNear(a, D3DXMATRIX(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1), "hand-computed product");
}

TEST(D3DXMath, InverseReportsTheDeterminantAndRefusesSingularMatrices) {
  struct Case {
    const char* name;
    D3DXMATRIX matrix;
    float determinant;
    bool invertible;
  };
  // The general determinant, expanded along the last row: 2 × 18 from the lower right element,
  // minus 1 × 1 from the lower left, is 35. The singular rows fail in different ways, one through
  // a zero axis and one through two equal rows.
  const Case cases[] = {
      {"scaling", Make([](D3DXMATRIX* m) { D3DXMatrixScaling(m, 2, 3, 4); }), 24.0f, true},
      {"rotation and translation", RotationZ(0.3f) * Translation(4, 5, 6), 1.0f, true},
      {"general", D3DXMATRIX(2, 1, 0, 0, 1, 3, 1, 0, 0, 1, 4, 1, 1, 0, 0, 2), 35.0f, true},
      {"flat scaling", Make([](D3DXMATRIX* m) { D3DXMatrixScaling(m, 1, 0, 1); }), 0.0f, false},
      {"equal rows", D3DXMATRIX(1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1), 0.0f, false},
  };
  for (const Case& c : cases) {
    // Marker contents: a singular input must leave them in place.
    D3DXMATRIX inverse = Translation(9, 9, 9);
    // Not a determinant in the table, so a reported 0 proves that it was written.
    float determinant = -1.0f;
    const D3DXMATRIX* result = D3DXMatrixInverse(&inverse, &determinant, &c.matrix);
    EXPECT_NEAR(determinant, c.determinant, 1e-4f) << c.name;
    EXPECT_NEAR(D3DXMatrixDeterminant(&c.matrix), c.determinant, 1e-4f) << c.name;
    // A refusal returns null and keeps the output, yet the determinant has already been reported
    // as 0.
    if (!c.invertible) {
      EXPECT_EQ(result, nullptr) << c.name;
      EXPECT_EQ(inverse, Translation(9, 9, 9)) << c.name;
      continue;
    }
    ASSERT_EQ(result, &inverse) << c.name;
    D3DXMATRIX identity;
    // Both orders are checked. This line also fills identity, which the next one reads, so the two
    // can't be swapped.
    ExpectNear(c.matrix * inverse, *D3DXMatrixIdentity(&identity), c.name);
    ExpectNear(inverse * c.matrix, identity, c.name);
  }
}

TEST(D3DXMath, VectorHelpers) {
  const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), zero(0, 0, 0), v(3, 0, 4);
  D3DXVECTOR3 out;
  ExpectNear(*D3DXVec3Cross(&out, &x, &y), {0, 0, 1}, "x cross y");
  ExpectNear(*D3DXVec3Normalize(&out, &v), {0.6f, 0, 0.8f}, "normalise");
  // A zero vector has no direction; the result must be zero, not the NaN of a division by zero
  // length.
  ExpectNear(*D3DXVec3Normalize(&out, &zero), zero, "normalising zero");
  ExpectNear(*D3DXVec3Lerp(&out, &x, &v, 0.5f), {2, 0, 2}, "lerp");
  // Works per component: (3, 0, 4) and (0, 1, 0) give (0, 0, 0), which is neither of the inputs.
  ExpectNear(*D3DXVec3Minimize(&out, &v, &y), {0, 0, 0}, "minimize");
  ExpectNear(*D3DXVec3Maximize(&out, &v, &y), {3, 1, 4}, "maximize");
  EXPECT_FLOAT_EQ(D3DXVec3Length(&v), 5.0f);
  EXPECT_FLOAT_EQ(D3DXVec3LengthSq(&v), 25.0f);
  EXPECT_FLOAT_EQ(D3DXVec3Dot(&v, &v), 25.0f);
  const D3DXVECTOR2 flat(3, 4);
  D3DXVECTOR2 flatOut;
  D3DXVec2Normalize(&flatOut, &flat);
  EXPECT_EQ(flatOut, D3DXVECTOR2(0.6f, 0.8f));
  const D3DXVECTOR4 four(1, 1, 1, 1);
  EXPECT_FLOAT_EQ(D3DXVec4Length(&four), 2.0f);
  // Covers negation and a scalar on either side of the vector: -2x + 3x = x.
  EXPECT_EQ(-(x * 2.0f) + 3.0f * x, x);
}

// Multiplying quaternions composes rotations in the same order as matrices.
TEST(D3DXMath, QuaternionProductMatchesTheMatrixProduct) {
  const D3DXQUATERNION qx = AxisQuaternion({1, 0, 0}, kQuarter), qy = AxisQuaternion({0, 1, 0}, kQuarter);
  D3DXQUATERNION q;
  // The first factor is the rotation applied first. The point (0, 1, 0) goes to z and then to x;
  // in the opposite order it would stay on y and end at z.
  D3DXQuaternionMultiply(&q, &qx, &qy);
  ExpectNear(QuaternionMatrix(q), QuaternionMatrix(qx) * QuaternionMatrix(qy), "product");
  const D3DXVECTOR3 point(0, 1, 0);
  D3DXVECTOR3 out;
  const D3DXMATRIX m = QuaternionMatrix(q);
  ExpectNear(*D3DXVec3TransformCoord(&out, &point, &m), {1, 0, 0}, "x first, then y");
  EXPECT_EQ(qx * qy, q);
  const D3DXQUATERNION z = AxisQuaternion({0, 0, 1}, kQuarter);
  // A quaternion stores half the angle, so a quarter turn has sin 45° and cos 45°, both √0.5.
  EXPECT_NEAR(z.z, std::sqrt(0.5f), kTolerance);
  EXPECT_NEAR(z.w, std::sqrt(0.5f), kTolerance);
}

TEST(D3DXMath, QuaternionFromMatrixRoundTrips) {
  const D3DXVECTOR3 diagonal(1, 1, 1);
  struct Case {
    const char* name;
    D3DXMATRIX matrix;
  };
  // Half turns have w = 0, so a conversion that divides by w fails on them and must start from the
  // largest of x, y and z; one row for each axis reaches each of those choices.
  const Case cases[] = {
      {"identity", RotationZ(0)},
      {"small z", RotationZ(0.4f)},
      {"half turn x", Make([](D3DXMATRIX* m) { D3DXMatrixRotationX(m, D3DX_PI); })},
      {"half turn y", Make([](D3DXMATRIX* m) { D3DXMatrixRotationY(m, D3DX_PI); })},
      {"half turn z", RotationZ(D3DX_PI)},
      {"diagonal", Make([&](D3DXMATRIX* m) { D3DXMatrixRotationAxis(m, &diagonal, 2.5f); })},
      {"yaw pitch roll", Make([](D3DXMATRIX* m) { D3DXMatrixRotationYawPitchRoll(m, 0.3f, -1.2f, 2.9f); })},
  };
  for (const Case& c : cases) {
    D3DXQUATERNION q;
    D3DXQuaternionRotationMatrix(&q, &c.matrix);
    EXPECT_NEAR(D3DXQuaternionLength(&q), 1.0f, kTolerance) << c.name;
    ExpectNear(QuaternionMatrix(q), c.matrix, c.name);
  }
  D3DXQUATERNION q;
  D3DXQuaternionRotationYawPitchRoll(&q, 0.3f, -1.2f, 2.9f);
  // Index 6 is the table's last row, built from the same three angles; a row inserted above it
  // would shift the index.
  ExpectNear(QuaternionMatrix(q), cases[6].matrix, "yaw pitch roll quaternion");
}

TEST(D3DXMath, SlerpTakesTheShorterArc) {
  const D3DXQUATERNION identity(0, 0, 0, 1), quarter = AxisQuaternion({0, 0, 1}, kQuarter);
  // The same rotation as quarter, but on the far side of the identity. Without a sign flip the
  // halfway result would be a turn of -135° instead of 45°.
  const D3DXQUATERNION negatedQuarter = -quarter;
  struct Case {
    const char* name;
    D3DXQUATERNION to;
    float t;
    float expectedAngle;
  };
  const Case cases[] = {
      {"start", quarter, 0.0f, 0.0f},
      {"end", quarter, 1.0f, kQuarter},
      {"middle", quarter, 0.5f, kQuarter / 2},
      {"middle, other sign", negatedQuarter, 0.5f, kQuarter / 2},
      {"quarter way", quarter, 0.25f, kQuarter / 4},
  };
  for (const Case& c : cases) {
    D3DXQUATERNION q;
    D3DXQuaternionSlerp(&q, &identity, &c.to, c.t);
    EXPECT_NEAR(D3DXQuaternionLength(&q), 1.0f, kTolerance) << c.name;
    ExpectNear(QuaternionMatrix(q), RotationZ(c.expectedAngle), c.name);
  }
  D3DXQUATERNION q(0, 0, 3, 4);
  // Input and output are the same object, and the length is 5.
  D3DXQuaternionNormalize(&q, &q);
  EXPECT_EQ(q, D3DXQUATERNION(0, 0, 0.6f, 0.8f));
}

TEST(D3DXMath, PlaneConstruction) {
  const D3DXVECTOR3 p0(0, 0, 0), px(1, 0, 0), pz(0, 0, 1), point(0, 2, 0), normal(0, 1, 0);
  D3DXPLANE plane;
  // The fourth term is minus normal · point, here -2. The next two checks read this plane before
  // it is overwritten: the coordinate form adds that term, the normal form leaves it out.
  EXPECT_EQ(*D3DXPlaneFromPointNormal(&plane, &point, &normal), D3DXPLANE(0, 1, 0, -2));
  EXPECT_FLOAT_EQ(D3DXPlaneDotCoord(&plane, &p0), -2.0f);
  EXPECT_FLOAT_EQ(D3DXPlaneDotNormal(&plane, &point), 2.0f);
  // The normal is (px - p0) × (pz - p0), so the order of the points sets its sign: x × z is -y.
  EXPECT_EQ(*D3DXPlaneFromPoints(&plane, &p0, &px, &pz), D3DXPLANE(0, -1, 0, 0));
  const D3DXPLANE scaled(0, 2, 0, 4);
  // All four terms are divided by the normal's length, 2, so the plane itself stays where it was.
  EXPECT_EQ(*D3DXPlaneNormalize(&plane, &scaled), D3DXPLANE(0, 1, 0, 2));
  // Planes move with the inverse transpose of the point transform.
  const D3DXPLANE ground(0, 1, 0, 0);
  // Lifting by 3 turns y = 0 into y - 3 = 0, hence the -3 expected below.
  D3DXMATRIX inverse, inverseTranspose, lift = Translation(0, 3, 0);
  D3DXMatrixInverse(&inverse, nullptr, &lift);
  D3DXMatrixTranspose(&inverseTranspose, &inverse);
  EXPECT_EQ(*D3DXPlaneTransform(&plane, &ground, &inverseTranspose), D3DXPLANE(0, 1, 0, -3));
}

TEST(D3DXMath, PlaneIntersectLineUsesTheWholeLine) {
  const D3DXPLANE plane(0, 1, 0, -2);
  struct Case {
    const char* name;
    D3DXVECTOR3 v1, v2;
    bool hits;
    D3DXVECTOR3 expected;
  };
  // The plane is y = 2. From y = 5 towards y = 6 the hit lies at parameter -3, behind the start,
  // and still counts. A line within the plane has no single hit and is refused like a parallel
  // one.
  const Case cases[] = {
      {"diagonal", {0, 0, 0}, {1, 1, 0}, true, {2, 2, 0}},
      {"beyond the segment", {0, 0, 0}, {0, 1, 0}, true, {0, 2, 0}},
      {"behind the start", {0, 5, 0}, {0, 6, 0}, true, {0, 2, 0}},
      {"parallel", {0, 0, 0}, {1, 0, 1}, false, {7, 7, 7}},
      {"in the plane", {0, 2, 0}, {1, 2, 0}, false, {7, 7, 7}},
  };
  for (const Case& c : cases) {
    // Marker value, which the refused rows expect to find unchanged.
    D3DXVECTOR3 out(7, 7, 7);
    const D3DXVECTOR3* result = D3DXPlaneIntersectLine(&out, &plane, &c.v1, &c.v2);
    EXPECT_EQ(result != nullptr, c.hits) << c.name;
    ExpectNear(out, c.expected, c.name);
  }
}

TEST(D3DXMath, DecomposeSplitsScaleRotationAndTranslation) {
  struct Case {
    const char* name;
    D3DXVECTOR3 scale;
    float angle;
  };
  // The mirrored row has a negative determinant, which no rotation can supply, so a scale has to
  // carry the sign; the test expects it on x.
  const Case cases[] = {{"plain", {2, 3, 4}, kQuarter}, {"mirrored", {-2, 3, 4}, 0.7f}};
  for (const Case& c : cases) {
    D3DXMATRIX scaling;
    D3DXMatrixScaling(&scaling, c.scale.x, c.scale.y, c.scale.z);
    // Scale, then rotation, then translation: the order in which the decomposed parts must
    // recombine.
    const D3DXMATRIX m = scaling * RotationZ(c.angle) * Translation(5, 6, 7);
    D3DXVECTOR3 scale, translation;
    D3DXQUATERNION rotation;
    ASSERT_EQ(D3DXMatrixDecompose(&scale, &rotation, &translation, &m), S_OK) << c.name;
    ExpectNear(scale, c.scale, c.name);
    ExpectNear(translation, {5, 6, 7}, c.name);
    ExpectNear(QuaternionMatrix(rotation), RotationZ(c.angle), c.name);
  }
  // With y scaled to zero, that axis has no direction left to recover a rotation from, so the call
  // must report failure.
  D3DXMATRIX flat;
  D3DXMatrixScaling(&flat, 1, 0, 1);
  D3DXVECTOR3 scale, translation;
  D3DXQUATERNION rotation;
  EXPECT_EQ(D3DXMatrixDecompose(&scale, &rotation, &translation, &flat), D3DERR_INVALIDCALL);
}
