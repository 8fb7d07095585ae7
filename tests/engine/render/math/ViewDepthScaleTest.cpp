#include <gtest/gtest.h>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"

// With the identity view and a 90-degree projection (near 1, far 101) the
// clip-space z of depth d is 1.01 * (d - 1).
TEST(ViewDepthScale, GrowsWithDepthUnderTheCachedViewAndProjection) {
  RenderDevice device;
  D3DXMATRIX view, projection;
  D3DXMatrixIdentity(&view);
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 1.0f, 101.0f);
  device.SetViewMatrix(view);
  device.SetProjectionMatrix(projection);
  struct Case {
    D3DXVECTOR3 point;
    float expected;
  };
  const Case cases[] = {
      {{0, 0, 11}, 1.11f}, {{5, -3, 11}, 1.11f}, {{0, 0, 0}, 0.001f}, {{0, 0, -20}, 2.021f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(ViewDepthScale(c.point.x, c.point.y, c.point.z, device), c.expected, 1e-5f) << c.point.z;
  }
  // Moving the camera back by 10 adds 10 to every depth.
  D3DXMatrixTranslation(&view, 0, 0, 10);
  device.SetViewMatrix(view);
  EXPECT_NEAR(ViewDepthScale(0, 0, 1, device), 1.11f, 1e-5f);
}
