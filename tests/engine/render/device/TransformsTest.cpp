/*
 * Checks the matrices, visibility test, pixel conversion and occlusion query calls of a
 * RenderDevice for which no Direct3D device has been created. The fixture writes the back buffer
 * size straight into videoSettings; the tests then call the setters and compare what the getters
 * return with D3DX results or hand-worked numbers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderDevice.h"

namespace {

void ExpectMatrixNear(const D3DXMATRIX& expected, const D3DXMATRIX& actual) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(expected.m[r][c], actual.m[r][c], 1e-5f) << r << "," << c;
  }
}

struct Transforms : ::testing::Test {
  std::unique_ptr<RenderDevice> device = std::make_unique<RenderDevice>();
  void SetUp() override {
    device->videoSettings.width = 800;
    device->videoSettings.height = 600;
  }
};

TEST_F(Transforms, PerspectiveUsesTheBackBufferAspect) {
  EXPECT_FLOAT_EQ(1.3333334f, device->GetAspectRatio());
  device->SetPerspective(45.0f, 0.05f, 300.0f);
  D3DXMATRIX expected, actual;
  // The setter takes degrees while D3DX takes radians: 45 * 0.017453292 is about 0.7854. The
  // aspect is 800 / 600, from the size set in SetUp.
  D3DXMatrixPerspectiveFovLH(&expected, 45.0f * 0.017453292f, 800.0f / 600.0f, 0.05f, 300.0f);
  device->GetProjectionMatrix(actual);
  ExpectMatrixNear(expected, actual);
}

TEST_F(Transforms, SettersKeepTheProductAndTheInverseView) {
  D3DXMATRIX world, view, projection;
  D3DXMatrixTranslation(&world, 1, 2, 3);
  D3DXVECTOR3 eye(0, 5, -10), at(0, 0, 0), up(0, 1, 0);
  device->SetCamera(eye, at, up);
  device->SetWorldMatrix(world);
  device->SetPerspective(60.0f, 1.0f, 100.0f);
  device->GetViewMatrix(view);
  device->GetProjectionMatrix(projection);
  // Row vectors are used, so world comes first in the product. The view was set before the world
  // and the projection, so the later setters must keep it in the product.
  ExpectMatrixNear(world * view * projection, device->GetWorldViewProjection());
  D3DXMATRIX inverse, identity;
  device->GetInverseViewMatrix(inverse);
  D3DXMatrixIdentity(&identity);
  ExpectMatrixNear(identity, view * inverse);
  D3DXVECTOR3 e, a, u;
  device->GetCamera(e, a, u);
  EXPECT_EQ(eye, e);
}

TEST_F(Transforms, BoxVisibilityFollowsTheFrustumOfTheLastViewAndProjection) {
  struct Case {
    float centreZ;
    bool visible;
  };
  // Depths from 1 to 100 are in view. The box at 99 reaches from 98.5 to 99.5 and just fits, 500
  // is beyond the far plane and -10 is behind the eye.
  const Case cases[] = {{10.0f, true}, {-10.0f, false}, {500.0f, false}, {99.0f, true}};
  D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
  device->SetCamera(eye, at, up);
  device->SetPerspective(60.0f, 1.0f, 100.0f);
  for (const Case& c : cases) {
    D3DXVECTOR3 corners[8];
    for (int i = 0; i < 8; ++i) {
      // Bits 0, 1 and 2 of i pick the x, y and z side: i = 5 gives (0.5, -0.5, centreZ + 0.5).
      corners[i] =
          D3DXVECTOR3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, c.centreZ + (i & 4 ? 0.5f : -0.5f));
    }
    EXPECT_EQ(c.visible, device->IsBoxVisible(corners)) << c.centreZ;
  }
}

TEST_F(Transforms, PixelsBecomeFractionsOfTheBackBuffer) {
  float x = 200, y = 450;
  // Both arguments are changed in place: 200 / 800 = 0.25 and 450 / 600 = 0.75.
  device->PixelsToViewportFractions(x, y);
  EXPECT_FLOAT_EQ(0.25f, x);
  EXPECT_FLOAT_EQ(0.75f, y);
}

TEST_F(Transforms, QueriesWithoutAWorkingQueryReadAsHidden) {
  // Starts at 7 so that the 0 below must have been written by the call. A slot is added even
  // though no query could be made, and it holds null.
  int index = 7;
  device->CreateOcclusionQuery(index);
  EXPECT_EQ(0, index);
  ASSERT_EQ(1u, device->occlusionQueries.size());
  EXPECT_EQ(nullptr, device->occlusionQueries[0]);
  // An index below the range, one whose entry is null, and one past the end. The count starts at
  // 1234, so reading 0 proves that the result was written.
  const int indices[] = {-1, 0, 5};
  for (int i : indices) {
    DWORD pixels = 1234;
    device->BeginOcclusionQuery(i);
    device->EndOcclusionQuery(i);
    device->GetOcclusionQueryResult(i, pixels);
    EXPECT_EQ(0u, pixels) << i;
  }
}

}  // namespace
