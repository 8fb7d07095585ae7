/*
 * Draws the debug shapes through the global RenderDevice into a small frame and judges the pixels
 * read back. A test sets the camera, opens a frame, draws, and ends the frame to get the pixels.
 * Colours are compared with tolerances or counted, because rasterisation decides the exact edge
 * pixels. Several tests also check what a helper leaves behind, since the world matrix and render
 * states are shared with whatever draws next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/support/OffscreenDevice.h"

namespace {

struct HelperDrawing : test::OffscreenDevice {
  // The eye sits on the z axis; from -5 it looks along +z, so the side of a shape with negative z
  // faces the camera.
  void LookAtOriginFrom(float z) {
    D3DXVECTOR3 eye(0, 0, z), at(0, 0, 0), up(0, 1, 0);
    g_RenderDevice.SetCamera(eye, at, up);
    g_RenderDevice.SetPerspective(45.0f, 0.5f, 50.0f);
  }
  DWORD State(D3DRENDERSTATETYPE state) {
    DWORD value = 0;
    g_RenderDevice.GetRenderState(state, &value);
    return value;
  }
};

TEST_F(HelperDrawing, AHalfTransparentSphereIsShadedTowardOneOneOne) {
  LookAtOriginFrom(-5);
  D3DXMATRIX before, after;
  // A translation the sphere must ignore: it is placed by its own coordinates and has to appear in
  // the middle of the screen.
  D3DXMatrixTranslation(&before, 3, 4, 5);
  g_RenderDevice.SetWorldMatrix(before);
  BeginFrame(0xFF000000);
  g_RenderDevice.DrawSphere(0, 0, 0, 1.5f, 0x80FF0000);
  std::vector<uint32_t> pixels = EndFrame();

  // The centre faces the camera, (0, 0, -1): grey 125 at half strength. The
  // far side (grey 187) must be culled away.
  uint32_t centre = At(pixels, 32, 32);
  // Alpha 0x80 is about one half, so the near side's grey 125 gives about 62 over black. The far
  // side's 187 would add about 93.
  EXPECT_NEAR(125 / 2, Red(centre), 6);
  EXPECT_EQ(0, Green(centre));
  EXPECT_EQ(0, Blue(centre));
  // Screen right is +x and up is +y: the upper right is brighter than the lower left.
  int upperRight = 0, lowerLeft = 0;
  for (UINT y = 0; y < Height / 2; ++y) {
    for (UINT x = 0; x < Width / 2; ++x) {
      upperRight = std::max(upperRight, Red(At(pixels, Width / 2 + x, y)));
      lowerLeft = std::max(lowerLeft, Red(At(pixels, x, Height / 2 + y)));
    }
  }
  EXPECT_GT(upperRight, lowerLeft + 15);
  // 233 is the brightest shade there is, halved by the alpha.
  EXPECT_LE(upperRight, 233 / 2 + 3);
  // The sphere's outline lies about 24 pixels from the centre (radius 1.5 at distance 5, 45
  // degrees), so this corner must remain background.
  EXPECT_EQ(0u, At(pixels, 1, 1) & 0xFFFFFF);

  g_RenderDevice.GetWorldMatrix(after);
  EXPECT_EQ(before, after);
  // The matrix is compared twice, as RenderDevice reports it and as the device holds it, because
  // the two could drift apart.
  D3DMATRIX deviceWorld;
  Device()->GetTransform(D3DTS_WORLD, &deviceWorld);
  EXPECT_EQ(before, D3DXMATRIX(deviceWorld));
  EXPECT_EQ(0u, State(D3DRS_ALPHABLENDENABLE));
  // Blending is off again, but these factors are not Direct3D's defaults of ONE and ZERO. Code
  // that enables blending afterwards has to set its own.
  EXPECT_EQ(DWORD(D3DBLEND_SRCALPHA), State(D3DRS_SRCBLEND));
  EXPECT_EQ(DWORD(D3DBLEND_ONE), State(D3DRS_DESTBLEND));
  DWORD arg1 = 0;
  Device()->GetTextureStageState(0, D3DTSS_COLORARG1, &arg1);
  EXPECT_EQ(D3DTA_TEXTURE, arg1);
}

TEST_F(HelperDrawing, ABandWithEqualLimitsDrawsNothing) {
  LookAtOriginFrom(-5);
  D3DXMATRIX rotation;
  D3DXMatrixIdentity(&rotation);
  BeginFrame(0xFF000000);
  // With both limits at 60 all rings collapse onto one circle, so the triangles have no area.
  g_RenderDevice.DrawSphereBand(0, 0, 0, 1.5f, 60, 60, rotation, 0xFFFFFFFF);
  std::vector<uint32_t> empty = EndFrame();
  for (uint32_t pixel : empty) ASSERT_EQ(0u, pixel & 0xFFFFFF);

  // The same call with the full range shows that the empty frame came from the limits and not from
  // the camera or the states.
  BeginFrame(0xFF000000);
  g_RenderDevice.DrawSphereBand(0, 0, 0, 1.5f, 0, 180, rotation, 0xFFFFFFFF);
  std::vector<uint32_t> full = EndFrame();
  EXPECT_NEAR(125, Red(At(full, 32, 32)), 4);
}

TEST_F(HelperDrawing, AxisCircleWithoutDepthColouringUsesTheBackColourOnly) {
  LookAtOriginFrom(-5);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  g_RenderDevice.SetWorldMatrix(identity);
  BeginFrame(0xFF000000);
  g_RenderDevice.DrawAxisCircle(0, 0, 0, 1.0f, 1, 0xFFFF0000, 0xFF00FF00, false);
  std::vector<uint32_t> pixels = EndFrame();
  int green = 0;
  for (uint32_t pixel : pixels) {
    ASSERT_EQ(0, Red(pixel));
    if (Green(pixel) > 200) ++green;
  }
  // Seen edge-on, the circle is a flat line about 31 pixels wide (radius 1 at distance 5), well
  // over the threshold.
  EXPECT_GT(green, 20);
  EXPECT_EQ(DWORD(D3DCMP_LESSEQUAL), State(D3DRS_ZFUNC));
  EXPECT_EQ(0u, State(D3DRS_LIGHTING));
}

TEST_F(HelperDrawing, AxisCircleWithDepthColouringShowsItsNearHalfInTheFrontColour) {
  D3DXVECTOR3 eye(0, 3, -5), at(0, 0, 0), up(0, 1, 0);
  g_RenderDevice.SetCamera(eye, at, up);
  g_RenderDevice.SetPerspective(60.0f, 0.5f, 50.0f);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  g_RenderDevice.SetWorldMatrix(identity);
  // The circle around Y lies flat: seen from above and in front, its near
  // half is the lower half of the ellipse on screen.
  BeginFrame(0xFF000000);
  g_RenderDevice.DrawAxisCircle(0, 0, 0, 2.0f, 1, 0xFFFF0000, 0xFF00FF00, true);
  std::vector<uint32_t> pixels = EndFrame();
  int redBelow = 0, greenBelow = 0, redAbove = 0, greenAbove = 0;
  for (UINT y = 0; y < Height; ++y) {
    for (UINT x = 0; x < Width; ++x) {
      // Segments crossing the sides take the front colour; leave that strip out.
      if (y + 4 >= Height / 2 && y <= Height / 2 + 4) continue;
      uint32_t pixel = At(pixels, x, y);
      bool below = y > Height / 2;
      if (Red(pixel) > 200) ++(below ? redBelow : redAbove);
      if (Green(pixel) > 200) ++(below ? greenBelow : greenAbove);
    }
  }
  EXPECT_GT(redBelow, 10);
  EXPECT_GT(greenAbove, 10);
  EXPECT_EQ(0, greenBelow);
  EXPECT_EQ(0, redAbove);
}

TEST_F(HelperDrawing, ScreenRectOutlinesItsEdges) {
  BeginFrame(0xFF000000);
  g_RenderDevice.DrawScreenRect(0.25f, 0.25f, 0.5f, 0.5f, 0xFFFFFFFF);
  std::vector<uint32_t> pixels = EndFrame();
  EXPECT_EQ(0u, At(pixels, 32, 32) & 0xFFFFFF);
  EXPECT_EQ(0u, At(pixels, 5, 5) & 0xFFFFFF);
  int lit = 0;
  for (uint32_t pixel : pixels) lit += (pixel & 0xFFFFFF) != 0;
  // The rectangle runs from 0.25 * 64 = 16 to 48, so each edge is about 32 pixels long. The range
  // allows for corners and rounding.
  EXPECT_GE(lit, 4 * 30);
  EXPECT_LE(lit, 4 * 34);
  EXPECT_NE(0u, At(pixels, 16, 32) & 0xFFFFFF);
  EXPECT_NE(0u, At(pixels, 32, 16) & 0xFFFFFF);
}

TEST_F(HelperDrawing, EveryShapeDrawsInItsColourAndLeavesTheWorldAsItWas) {
  D3DXMATRIX rotation, before, after;
  D3DXMatrixRotationY(&rotation, 0.5f);
  D3DXMatrixTranslation(&before, 0, 0, 0);
  const D3DXVECTOR3 origin(0, 0, 0);
  struct Case {
    const char* name;
    // Wrapping each call in a function lets shapes with different parameters share one set of
    // checks.
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"box", [&] { g_RenderDevice.DrawBox(0, 0, 0, 1, 2, 1, 0xFF00FF00, rotation); }},
      {"capsule", [&] { g_RenderDevice.DrawCapsule(0.5f, 0.7f, rotation, origin, 0xFF00FF00); }},
      {"line", [&] { g_RenderDevice.DrawLine3D(-1, -1, 0, 1, 1, 0, 0xFF00FF00); }},
      {"rotated rect", [&] { g_RenderDevice.DrawScreenRotatedRect(0.5f, 0.5f, 0.3f, 0.3f, 30, 0xFF00FF00); }},
      {"screen line", [&] { g_RenderDevice.DrawScreenLine(0.1f, 0.5f, 0.9f, 0.5f, 0xFF00FF00); }},
  };
  for (const Case& c : cases) {
    LookAtOriginFrom(-5);
    g_RenderDevice.SetWorldMatrix(before);
    BeginFrame(0xFF000000);
    c.draw();
    std::vector<uint32_t> pixels = EndFrame();
    int drawn = 0;
    for (uint32_t pixel : pixels) {
      ASSERT_EQ(0, Red(pixel)) << c.name;
      ASSERT_EQ(0, Blue(pixel)) << c.name;
      // Any green counts, not just bright green, because shading may darken the colour.
      drawn += Green(pixel) > 0;
    }
    EXPECT_GT(drawn, 20) << c.name;
    g_RenderDevice.GetWorldMatrix(after);
    EXPECT_EQ(before, after) << c.name;
  }
}

}  // namespace
