/*
 * Checks the vertex data of the helper shapes as plain numbers, with no device involved. Shade
 * turns the sum of a normal's components into a grey, and the builders store that grey in the
 * vertices alongside the positions. The sphere is the base form: a band clamps its rings and a
 * capsule pulls its halves apart, in arrays of the same size. Axis circles are bare points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "engine/render/HelperGeometry.h"

namespace {

unsigned Grey(D3DCOLOR colour) { return colour & 0xFF; }

TEST(HelperGeometry, ShadeIsBrightestFacingOneOneOne) {
  struct Case {
    float s;
    unsigned grey;
  };
  // The table fits 125 + 62.5 * s with the fraction dropped: 1 gives 187 and the square root of 3,
  // the largest sum a unit normal can reach, gives 233. Negative sums stay at 125.
  const Case cases[] = {{std::sqrt(3.0f), 233}, {0.0f, 125}, {-1.7f, 125}, {1.0f, 187}};
  for (const Case& c : cases) {
    D3DCOLOR colour = HelperGeometry::Shade(c.s);
    EXPECT_EQ(c.grey, Grey(colour)) << c.s;
    EXPECT_EQ(0xFF000000u + c.grey * 0x010101u, colour) << c.s;
  }
}

TEST(HelperGeometry, TheSphereLiesOnTheUnitSphereFacingOutward) {
  HelperVertex sphere[HelperGeometry::SphereVertexCount];
  HelperGeometry::BuildSphere(sphere, 0, 180);
  unsigned brightest = 0;
  for (const HelperVertex& v : sphere) {
    ASSERT_NEAR(1.0f, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1e-5f);
    brightest = std::max(brightest, Grey(v.colour));
  }
  EXPECT_LE(brightest, 233u);
  // No vertex has to point exactly along (1, 1, 1), so the brightest one may fall a little short
  // of 233.
  EXPECT_GE(brightest, 225u);
  // Each proper triangle turns clockwise seen from outside (Direct3D's front
  // face with the default culling): its normal points away from the centre.
  for (int t = 0; t < HelperGeometry::SphereTriangleCount; ++t) {
    const HelperVertex* v = sphere + 3 * t;
    float ax = v[1].x - v[0].x, ay = v[1].y - v[0].y, az = v[1].z - v[0].z;
    float bx = v[2].x - v[0].x, by = v[2].y - v[0].y, bz = v[2].z - v[0].z;
    float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    float outward =
        nx * (v[0].x + v[1].x + v[2].x) + ny * (v[0].y + v[1].y + v[2].y) + nz * (v[0].z + v[1].z + v[2].z);
    // Triangles that shrink to a line or point give 0, so the bound is just below zero to admit
    // them and rounding.
    EXPECT_GE(outward, -1e-5f) << t;
  }
}

TEST(HelperGeometry, TheBandClampsEveryRingToItsLatitudes) {
  struct Case {
    float lower, upper;
    float minY, maxY;
  };
  // The limits are degrees counted from the bottom pole, with y = -cos(angle): 0 gives -1, 60
  // gives -0.5, 90 gives 0 and 180 gives 1.
  const Case cases[] = {{0, 180, -1, 1}, {90, 180, 0, 1}, {60, 60, -0.5f, -0.5f}};
  for (const Case& c : cases) {
    HelperVertex band[HelperGeometry::SphereVertexCount];
    HelperGeometry::BuildSphere(band, c.lower, c.upper);
    // Start values outside the unit range, so the first vertex replaces both.
    float minY = 2, maxY = -2;
    for (const HelperVertex& v : band) {
      minY = std::min(minY, v.y);
      maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(c.minY, minY, 1e-5f) << c.lower << ".." << c.upper;
    EXPECT_NEAR(c.maxY, maxY, 1e-5f) << c.lower << ".." << c.upper;
  }
}

TEST(HelperGeometry, TheBoxIsAUnitCubeWithFacesCentredOnTopAndBottom) {
  HelperVertex box[HelperGeometry::BoxVertexCount];
  HelperGeometry::BuildBox(box);
  std::set<std::tuple<float, float, float>> points;
  for (const HelperVertex& v : box) {
    for (float coordinate : {v.x, v.y, v.z}) {
      // Exact comparison is intended: the coordinates are constants, and the set below would count
      // two nearly equal corners as different points.
      ASSERT_TRUE(coordinate == 0.5f || coordinate == -0.5f || coordinate == 0.0f) << coordinate;
    }
    points.insert({v.x, v.y, v.z});
  }
  EXPECT_EQ(10u, points.size());  // eight corners and the two face centres
  EXPECT_EQ(1u, points.count({0.0f, 0.5f, 0.0f}));
  EXPECT_EQ(1u, points.count({0.0f, -0.5f, 0.0f}));
  std::set<unsigned> greys;
  for (int t = 0; t < HelperGeometry::BoxTriangleCount; ++t) {
    EXPECT_EQ(box[3 * t].colour, box[3 * t + 2].colour);
    greys.insert(Grey(box[3 * t].colour));
  }
  EXPECT_EQ(1u, greys.count(187u));  // the faces toward +x, +y and +z
  EXPECT_EQ(1u, greys.count(125u));  // the faces away, and the degenerate triangles
}

TEST(HelperGeometry, TheCapsuleStretchesTheHalvesApart) {
  HelperVertex capsule[HelperGeometry::SphereVertexCount];
  HelperGeometry::BuildCapsule(capsule, 2.0f, 3.0f);
  float maxY = -100, minY = 100, maxX = 0;
  for (const HelperVertex& v : capsule) {
    maxY = std::max(maxY, v.y);
    minY = std::min(minY, v.y);
    maxX = std::max(maxX, std::fabs(v.x));
  }
  // The upper half moves up by 3 and has radius 2, so its top is at 5; the lower half mirrors it.
  EXPECT_NEAR(5.0f, maxY, 1e-5f);
  EXPECT_NEAR(-5.0f, minY, 1e-5f);
  // The widest rings lie 10 degrees from the equator, so the mesh reaches 2 * cos(10°), about
  // 1.97, and not the full radius.
  EXPECT_NEAR(2.0f * std::cos(10.0f * 0.017453292f), maxX, 1e-4f);
  HelperGeometry::BuildCapsule(capsule, 2.0f, -3.0f);
  // A negative length must not stretch the shape: nothing may rise above the radius, 2, where +3
  // reached 5.
  for (const HelperVertex& v : capsule) ASSERT_LE(v.y, 2.0f + 1e-5f);
}

TEST(HelperGeometry, AxisCirclesLieAroundTheirAxis) {
  struct Case {
    int axis;
    int fixedCoordinate;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}};
  for (const Case& c : cases) {
    // 37 points make 36 segments, the last point repeating the first to close the circle.
    D3DXVECTOR3 points[37];
    HelperGeometry::AxisCirclePoints(points, 1, 2, 3, 10, c.axis);
    const float centre[3] = {1, 2, 3};
    for (const D3DXVECTOR3& p : points) {
      const float coordinates[3] = {p.x, p.y, p.z};
      float distanceSq = 0;
      for (int i = 0; i < 3; ++i) distanceSq += (coordinates[i] - centre[i]) * (coordinates[i] - centre[i]);
      EXPECT_FLOAT_EQ(centre[c.fixedCoordinate], coordinates[c.fixedCoordinate]);
      // The distance is slightly less than the radius passed in: 7 * sqrt(2) is about 9.9 for a
      // radius of 10.
      EXPECT_NEAR(7.0f * std::sqrt(2.0f), std::sqrt(distanceSq), 1e-4f);
    }
    EXPECT_NEAR(points[0].x, points[36].x, 1e-4f);
    EXPECT_NEAR(points[0].y, points[36].y, 1e-4f);
    EXPECT_NEAR(points[0].z, points[36].z, 1e-4f);
  }
}

}  // namespace
