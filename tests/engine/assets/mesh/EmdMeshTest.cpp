/*
 * Checks what a mesh does apart from drawing: loading and refusing images, bounds, scale,
 * rotation, locators, the bind pose given to a controller and the world corners of part boxes.
 * Most tests load an image built in memory, move the mesh through its setters and compare the
 * result with numbers worked out by hand or matrices from the maths library. One rule runs through
 * the expected values: SetPosition places the centre of the scaled box, not the origin of the
 * file's coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderMath.h"
#include "tests/engine/assets/mesh/MeshImages.h"

using emd_test::EmdImage;
using emd_test::Point;

namespace {

// Compares with a tolerance, since matrices reached by different products may differ in their last
// bits.
void ExpectNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, const char* what) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual(r, c), expected(r, c), 1e-5f) << what << " " << r << c;
  }
}

// One part with the given points and a single face over the first three.
EmdImage PointsImage(const std::vector<Point>& points) {
  // Needs at least three points, as the face names points 0, 1 and 2.
  EmdImage image(0x0303);
  image.Materials({}).Bones(0);
  image.Parts(1).Part("Body", points, {{-1, {0, 1, 2}, {0, 0, 0}, {}}});
  return image;
}

}  // namespace

TEST(EmdMesh, RefusesWhatItCannotReadAndLeavesTheMeshEmpty) {
  EmdMesh mesh;
  EXPECT_FALSE(mesh.Load("Data/Meshes/Missing.EMD"));
  ASSERT_TRUE(mesh_test::LoadImage(&mesh, emd_test::QuadImage(0x0306)));
  ASSERT_TRUE(mesh_test::LoadImage(&mesh, emd_test::QuadImage(0x0306)));
  EXPECT_EQ(mesh.partCount, 1) << "a reload does not double the parts";
  EXPECT_EQ(mesh.materialCount, 1);
  EXPECT_EQ(mesh.boneCount, 2);
  EXPECT_EQ(mesh.locatorCount, 1);
  std::vector<unsigned char> bad = emd_test::QuadImage(0x0306).Bytes();
  // One changed header byte is enough for a refusal. The mesh still holds the quad at this point,
  // so the zero counts below show that a failed load also drops the earlier content.
  bad[4] = 0x07;
  EXPECT_FALSE(mesh.Load("Bad.EMD", mesh_test::MallocCopy(bad), bad.size()));
  EXPECT_EQ(mesh.partCount, 0);
  EXPECT_EQ(mesh.materialCount, 0);
  EXPECT_EQ(mesh.boneCount, 0);
  EXPECT_EQ(mesh.locatorCount, 0);
}

TEST(EmdMesh, BoundsAndPivotCentreTheScaledBoxOnThePosition) {
  EmdMesh mesh;
  ASSERT_TRUE(mesh_test::LoadImage(
      &mesh, PointsImage({{-1, 0, 2, {}, 1, {}}, {3, 4, 2, {}, 1, {}}, {1, 2, 6, {}, 1, {}}})));
  // The box is 4 wide on each axis, so its half sizes are 2 and the radius, from centre to corner,
  // is the root of 2² + 2² + 2² = 12.
  const EmdPart& part = mesh.parts[0];
  EXPECT_EQ(part.boxMin, D3DXVECTOR3(-1, 0, 2));
  EXPECT_EQ(part.boxMax, D3DXVECTOR3(3, 4, 6));
  EXPECT_EQ(part.centre, D3DXVECTOR3(1, 2, 4));
  EXPECT_FLOAT_EQ(part.radius, std::sqrt(12.0f));
  EXPECT_EQ(mesh.boxMax, part.boxMax);

  mesh.SetScale(2, 0, 2);  // a zero factor counts as 1
  mesh.SetPosition(10, 20, 30);
  D3DXVECTOR3 centre(1, 2, 4), moved;
  D3DXVec3TransformCoord(&moved, &centre, &mesh.world);
  EXPECT_EQ(moved, D3DXVECTOR3(10, 20, 30));
  EXPECT_EQ(mesh.scaledBoxMax, D3DXVECTOR3(4, 2, 4));
  EXPECT_EQ(mesh.scaledBoxMin, D3DXVECTOR3(-4, -2, -4));
  // The scaled half sizes 4, 2, 4 have squares adding up to 36, against 12 unscaled, so the
  // diagonal grows by the root of 3.
  EXPECT_FLOAT_EQ(mesh.diagonalScale, std::sqrt(36.0f / 12.0f));
}

TEST(EmdMesh, FlatAndPointLikeMeshesScaleWithoutDividingByZero) {
  EmdMesh flat;
  ASSERT_TRUE(mesh_test::LoadImage(
      &flat, PointsImage({{0, 5, 0, {}, 1, {}}, {2, 5, 0, {}, 1, {}}, {0, 5, 4, {}, 1, {}}})));
  // The mesh spans 2 in x, 0 in y and 4 in z. Zero cannot divide the height, so a fixed factor per
  // unit of height is used instead. Width 4 gives 4 / 2 = 2 and depth 2 gives 2 / 4 = 0.5.
  EXPECT_FLOAT_EQ(flat.ScaleToHeight(10), 10 * 0.019996002f);
  EXPECT_FLOAT_EQ(flat.scale.y, 10 * 0.019996002f);
  EXPECT_FLOAT_EQ(flat.ScaleForWidth(4), 2.0f);
  EXPECT_FLOAT_EQ(flat.ScaleForDepth(2), 0.5f);
  EXPECT_FLOAT_EQ(flat.scale.x, 10 * 0.019996002f) << "width and depth factors are not applied";

  EmdMesh point;
  ASSERT_TRUE(mesh_test::LoadImage(
      &point, PointsImage({{1, 1, 1, {}, 1, {}}, {1, 1, 1, {}, 1, {}}, {1, 1, 1, {}, 1, {}}})));
  // The diagonal is 0 before and after scaling. Their ratio would be 0 / 0, so the factor must
  // stay 1.
  point.SetScale(3, 3, 3);
  EXPECT_EQ(point.diagonalScale, 1.0f);
}

TEST(EmdMesh, EulerRotationFollowsTheMeshOrder) {
  for (int order = 0; order < 6; ++order) {
    EmdMesh mesh;
    mesh.eulerOrder = order;
    // Set before the rotation, so the rotation call has to rebuild the world matrix without losing
    // it. No image is loaded, so there is no pivot and the position goes unchanged into the fourth
    // row.
    mesh.SetPosition(1, 2, 3);
    mesh.SetEulerRotation(10, 20, 30);
    D3DXMATRIX expected;
    EulerAnglesToMatrix(expected, 10, 20, 30, order);
    ExpectNear(mesh.rotation, expected, "rotation");
    expected._41 = 1;
    expected._42 = 2;
    expected._43 = 3;
    ExpectNear(mesh.world, expected, "world");
  }
  EmdMesh mesh;
  mesh.RotateZ(30);
  mesh.RotateX(90);
  D3DXMATRIX z, x;
  D3DXMatrixRotationZ(&z, 30 * DegreesToRadiansFactor);
  D3DXMatrixRotationX(&x, 90 * DegreesToRadiansFactor);
  ExpectNear(mesh.rotation, z * x, "turns multiply on the right");
  D3DXMATRIX moved;
  D3DXMatrixTranslation(&moved, 4, 5, 6);
  mesh.SetRotation(moved);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&mesh.rotation)) << "the translation row is dropped";
}

TEST(EmdMesh, LocatorMatricesWithAndWithoutAController) {
  // The quad's box is centred at (0.5, 0.5, 0); "Hand" sits at (0, 5, 0) on bone 1.
  EmdMesh mesh;
  ASSERT_TRUE(mesh_test::LoadImage(&mesh, emd_test::QuadImage(0x0306)));
  // Locator names match in any letter case, and -1 means not found.
  EXPECT_EQ(mesh.FindLocator("hAND"), 0);
  EXPECT_EQ(mesh.FindLocator("Foot"), -1);
  mesh.SetScale(2, 2, 2);
  mesh.SetPosition(10, 0, 0);
  D3DXMATRIX untouched;
  // A scaling by 9 is easy to tell from any result here, so a write by the failed lookup would
  // show.
  D3DXMatrixScaling(&untouched, 9, 9, 9);
  D3DXMATRIX out = untouched;
  mesh.GetLocatorMatrixByName("Foot", &out);
  EXPECT_EQ(out, untouched);

  struct Case {
    bool withController;
    D3DXVECTOR3 expected;
  };
  // Scaled translation 2 x (0, 5, 0) plus the pivot -(1, 1, 0), then the
  // position; bone 1's palette entry adds (0, 0, 4) before the scale.
  const Case cases[] = {{false, {9, 9, 0}}, {true, {9, 9, 8}}};
  // In numbers: (0, 10, 0) - (1, 1, 0) + (10, 0, 0) = (9, 9, 0), and with the controller z becomes
  // 2 x 4 = 8.
  for (const Case& c : cases) {
    mesh_test::TestController controller(2);
    mesh.SetAnimController(c.withController ? &controller : nullptr);
    mesh.GetLocatorMatrixByName("Hand", &out);
    EXPECT_NEAR(out._41, c.expected.x, 1e-5f) << c.withController;
    EXPECT_NEAR(out._42, c.expected.y, 1e-5f) << c.withController;
    EXPECT_NEAR(out._43, c.expected.z, 1e-5f) << c.withController;
  }
  // The controller of the last pass has gone out of scope, so the mesh must let go of its pointer.
  mesh.SetAnimController(nullptr);
}

TEST(EmdMesh, TheControllerTakesTheMeshBindPose) {
  EmdMesh mesh;
  ASSERT_TRUE(mesh_test::LoadImage(&mesh, emd_test::QuadImage(0x0303)));
  // Three controller bones meet a mesh of two, so bone 2 gets no bind pose and must stay the
  // identity.
  mesh_test::TestController controller(3);
  mesh.SetAnimController(&controller);
  EXPECT_FLOAT_EQ(controller.GetBone(1)->bind._41, 2.0f);
  EXPECT_FLOAT_EQ(controller.GetBone(1)->inverseBind._41, -2.0f);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&controller.GetBone(2)->bind)) << "beyond the mesh's bones";
}

TEST(EmdMesh, PartWorldBoxesListTheCornersInTheirFixedOrder) {
  EmdMesh mesh;
  ASSERT_TRUE(mesh_test::LoadImage(&mesh, emd_test::QuadImage(0x0303)));
  // Scaled to x -1..1, y -0.5..0.5 about the centre, turned 90 degrees about
  // Z (x becomes y), then moved.
  mesh.SetScale(2, 1, 1);
  mesh.RotateZ(90);
  mesh.SetPosition(10, 20, 30);
  float boxes[EmdMesh::kBoxFloats];
  mesh.GetPartWorldBoxes(boxes);
  // The turn swaps the extents: x now spans 0.5 to each side of 10 and y spans 1 to each side of
  // 20. Both z values are 30 because the quad is flat.
  const float hx = 10.5f, lx = 9.5f, hy = 21, ly = 19, hz = 30, lz = 30;
  // Eight corners of three floats, with the highest corner first and its opposite second. Code
  // that picks corners by index depends on this order.
  const float expected[EmdMesh::kBoxFloats] = {hx, hy, hz, lx, ly, lz, lx, hy, hz, hx, ly, hz,
                                               hx, hy, lz, hx, ly, lz, lx, hy, lz, lx, ly, hz};
  for (int i = 0; i < EmdMesh::kBoxFloats; ++i) EXPECT_NEAR(boxes[i], expected[i], 1e-5f) << i;
}
